#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "scores/Cipher.h"

namespace {

class Cipher : public ::testing::Test {
 protected:
  void TearDown() override { Utilities::SetPassPhrase(Utilities::kDefaultPassPhrase); }
};

}  // namespace

TEST_F(Cipher, KeyIsThePhrasePaddedOrCutTo24Bytes) {
  EXPECT_EQ(Utilities::GetKey("k7#Rw3m!q8"), "k7#Rw3m!q8" + std::string(14, ' '));
  EXPECT_EQ(Utilities::GetKey("abcdefghijklmnopqrstuvwxyz0123"), "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(Utilities::GetKey(""), std::string(24, ' '));
}

// The system's OpenSSL configuration is not read: one that asks for certified
// algorithms only (which leaves out Triple DES) does not stop the game reading its
// files. The configuration is read when OpenSSL first starts in the process, which
// is here when this test runs alone, as ctest runs it.
TEST_F(Cipher, WorksWhateverTheSystemConfigurationAsks) {
  const std::string path = ::testing::TempDir() + "tenslots-certified-only.cnf";
  std::ofstream(path) << "openssl_conf = conf\n[conf]\nalg_section = algs\n"
                         "[algs]\ndefault_properties = fips=yes\n";
  ::setenv("OPENSSL_CONF", path.c_str(), 1);
  EXPECT_EQ(Utilities::Encrypt("0"), "dznO1YGnqA8=");
  EXPECT_EQ(Utilities::Decrypt("dznO1YGnqA8="), "0");
  ::unsetenv("OPENSSL_CONF");
  std::remove(path.c_str());
}

// Cipher texts made under the default phrase by an independent tool; files written by
// earlier versions of the game read the same way.
TEST_F(Cipher, MatchesKnownCipherTexts) {
  struct Case {
    const char* plain;
    const char* sealed;
  };
  for (const auto& c : {Case{"", "loZaev9/laE="}, Case{"0", "dznO1YGnqA8="},
                        Case{"12345678", "6wtelrSZEJqWhlp6/3+VoQ=="},
                        Case{"Prior Opponent", "cDCVGUSoD7Ozr6XloaBNIg=="}}) {
    EXPECT_EQ(Utilities::Encrypt(c.plain), c.sealed) << c.plain;
    EXPECT_EQ(Utilities::Decrypt(c.sealed), c.plain) << c.plain;
  }
}

TEST_F(Cipher, RoundTripTurnsCharactersBeyondAsciiIntoQuestionMarks) {
  std::string printable;
  for (char ch = ' '; ch <= '~'; ++ch) printable.push_back(ch);
  struct Case {
    std::string plain, back;
  };
  const Case cases[] = {
      {"", ""},
      {"7", "7"},
      {"1234567", "1234567"},
      {"12345678", "12345678"},
      {printable, printable},
      {"line\nbreak\ttab", "line\nbreak\ttab"},
      {"J\xC3\xBCrgen \xE2\x98\x85 \xF0\x9F\x98\x80!", "J?rgen ? ?!"},
      {"bad \xFF\xC3 bytes", "bad ?? bytes"},
  };
  for (const auto& c : cases) {
    const std::string sealed = Utilities::Encrypt(c.plain);
    EXPECT_EQ(sealed.size() % 4, 0u);
    EXPECT_EQ(sealed.find_first_of("\r\n"), std::string::npos);
    std::string error;
    EXPECT_EQ(Utilities::Decrypt(sealed, &error), c.back) << c.plain << ": " << error;
  }
  // Empty text is one block of padding: 8 bytes, 12 Base64 characters.
  const std::string empty = Utilities::Encrypt("");
  EXPECT_EQ(empty.size(), 12u);
  EXPECT_EQ(empty.back(), '=');
}

TEST_F(Cipher, SpacesReadAsPlus) {
  int tried = 0;
  for (int n = 0; n < 1000; ++n) {
    const std::string plain = std::to_string(n);
    std::string sealed = Utilities::Encrypt(plain);
    if (sealed.find('+') == std::string::npos) continue;
    for (char& c : sealed)
      if (c == '+') c = ' ';
    EXPECT_EQ(Utilities::Decrypt(sealed), plain) << sealed;
    ++tried;
  }
  EXPECT_GT(tried, 10);
}

TEST_F(Cipher, PassPhraseIsASetting) {
  const std::string sealed = Utilities::Encrypt("42");
  Utilities::SetPassPhrase("another phrase");
  const std::string other = Utilities::Encrypt("42");
  EXPECT_NE(other, sealed);
  EXPECT_EQ(Utilities::Decrypt(other), "42");
  EXPECT_NE(Utilities::Decrypt(sealed).value_or(""), "42");
}

TEST_F(Cipher, DecryptRefusesWhatItCannotRead) {
  // One block whose last byte claims 9 bytes of padding, sealed under the default key.
  auto sealRaw = [](const std::string& block) {
    const std::string key = Utilities::GetKey(Utilities::kDefaultPassPhrase);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    unsigned char out[16];
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char*>(block.data()), 8);
    EVP_CIPHER_CTX_free(ctx);
    unsigned char text[16] = {};
    EVP_EncodeBlock(text, out, n);
    return std::string(reinterpret_cast<char*>(text));
  };
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"", "empty"},
      {"dznO1YGnqA8", "length not a multiple of 4"},
      {"dznO1YGn!A8=", "a letter outside Base64"},
      {"dznO=YGnqA8=", "padding inside the text"},
      {"dznO1YGnqA==", "7 bytes: not a whole block"},
      {"AAAA", "3 bytes: not a whole block"},
      {"AAAAAAAAAAAA", "9 bytes: not a whole block"},
      {sealRaw(std::string("1234567\x09", 8)), "padding longer than a block"},
      {sealRaw(std::string("123456\x01\x02", 8)), "padding bytes that differ"},
      {sealRaw(std::string("12345678", 8)), "no padding at all"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Utilities::Decrypt(c.text, &error), std::nullopt) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
  EXPECT_EQ(Utilities::Decrypt("not base64"), std::nullopt);  // no error sink: still fine
}

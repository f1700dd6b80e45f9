// The cipher of the legacy score file and the import marker: Triple DES (three keys,
// ECB, PKCS #7 padding) with the cipher text written as Base64.
#include "scores/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/Log.h"

namespace Utilities {

const char* const kDefaultPassPhrase = "k7#Rw3m!q8";

namespace {

constexpr std::size_t kKeyBytes = 24;
constexpr std::size_t kBlockBytes = 8;

std::string& PassPhrase() {
  static std::string phrase = kDefaultPassPhrase;
  return phrase;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A new cipher context, with OpenSSL started without reading the system's
// configuration file: these files need only the built-in default algorithms, a
// policy there must not make them unreadable, and the file's parse and modules would
// cost about half a megabyte of memory for good.
CipherContext NewContext() {
  static const bool started = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
  if (!started) return CipherContext(nullptr, &EVP_CIPHER_CTX_free);
  return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

// Length of the well-formed UTF-8 sequence at `p` (shortest form, no surrogates),
// or 0 when the bytes there are not one.
std::size_t Utf8Length(const unsigned char* p, std::size_t left) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (left < n || p[1] < lo || p[1] > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

// Every character beyond ASCII (and every byte that is not UTF-8) becomes one "?".
std::string ToAscii(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8Length(p + i, text.size() - i);
    out.push_back(n == 1 ? static_cast<char>(p[i]) : '?');
    i += n == 0 ? 1 : n;
  }
  return out;
}

// The bytes as UTF-8 text; malformed sequences become U+FFFD.
std::string FromUtf8(const unsigned char* p, std::size_t size) {
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = Utf8Length(p + i, size - i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(reinterpret_cast<const char*>(p + i), n);
      i += n;
    }
  }
  return out;
}

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

std::optional<std::string> Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}

}  // namespace

void SetPassPhrase(const std::string& phrase) { PassPhrase() = phrase; }

// The phrase padded with spaces or cut, so that the key is always exactly 24 bytes.
std::string GetKey(const std::string& password) {
  std::string key = password.substr(0, kKeyBytes);
  key.resize(kKeyBytes, ' ');
  return key;
}

std::string Encrypt(const std::string& data) {
  const std::string plain = ToAscii(data);
  const std::string key = GetKey(PassPhrase());
  CipherContext ctx = NewContext();
  std::string sealed(plain.size() + kBlockBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  int n = 0, last = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out + n, &last) != 1) {
    platform::logLine("cipher: encryption failed");
    return "";
  }
  const std::size_t sealedBytes = static_cast<std::size_t>(n + last);
  std::string text(4 * ((sealedBytes + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), out,
                                      static_cast<int>(sealedBytes));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<std::string> Decrypt(const std::string& data, std::string* error) {
  // A "+" may have reached us as a space (a form field or URL took it); line breaks
  // and tabs around or inside the text are not part of it.
  std::string text;
  text.reserve(data.size());
  for (char c : data) {
    if (c == '\r' || c == '\n' || c == '\t') continue;
    text.push_back(c == ' ' ? '+' : c);
  }
  if (text.empty() || text.size() % 4 != 0) return Fail(error, "not Base64 text");
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBase64Letter(text[i]) && padding == 0) continue;
    if (text[i] == '=' && i + 2 >= text.size()) {
      ++padding;
      continue;
    }
    return Fail(error, "not Base64 text");
  }
  std::string sealed(text.size() / 4 * 3, '\0');
  const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(sealed.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (decoded < 0) return Fail(error, "not Base64 text");
  const std::size_t sealedBytes = static_cast<std::size_t>(decoded) - padding;
  if (sealedBytes == 0 || sealedBytes % kBlockBytes != 0)
    return Fail(error, "not a whole number of cipher blocks");

  const std::string key = GetKey(PassPhrase());
  CipherContext ctx = NewContext();
  std::string plain(sealedBytes + kBlockBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  int n = 0, last = 0;
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(sealed.data()),
                        static_cast<int>(sealedBytes)) != 1)
    return Fail(error, "decryption failed");
  if (EVP_DecryptFinal_ex(ctx.get(), out + n, &last) != 1)
    return Fail(error, "bad padding (wrong pass phrase or damaged text)");
  return FromUtf8(out, static_cast<std::size_t>(n + last));
}

}  // namespace Utilities

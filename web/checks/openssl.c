// OpenSSL's libcrypto: Triple DES (three keys, ECB) gives the published known answer,
// with PKCS #7 padding and Base64 it gives what the desktop's libcrypto gives, and
// SHA-256 gives the standard digest; random bytes come (the device id's fallback).
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdio.h>
#include <string.h>

// Encrypts fixed texts under this key and compares the results with known answers, then checks a
// digest and random bytes. Encrypt serves both the unpadded and the padded case; the padded result
// then goes through Base64 and back, and is decrypted in main with a context of its own. The codes
// 1 to 10 name the failing step.
static const unsigned char kKey[24] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                       0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01,
                                       0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23};

// Encrypts `in` with kKey; returns the length written, or -1.
static int Encrypt(const char* in, int inLength, int padding, unsigned char* out) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0, last = 0;
  // The chain stops at the first failure, a null context included. Padding is set after the cipher
  // is chosen and before any data goes in.
  const int ok = ctx && EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), NULL, kKey, NULL) == 1 &&
                 EVP_CIPHER_CTX_set_padding(ctx, padding) == 1 &&
                 EVP_EncryptUpdate(ctx, out, &n, (const unsigned char*)in, inLength) == 1 &&
                 EVP_EncryptFinal_ex(ctx, out + n, &last) == 1;
  EVP_CIPHER_CTX_free(ctx);
  // With padding, 9 bytes give 8 from the update and 8 from the final call. Without it, a length
  // that is not a multiple of 8 fails in the final call and gives -1.
  return ok ? n + last : -1;
}

// Needs room for 2 * n + 1 characters, as sprintf ends each pair with a zero; hex in main holds 64
// bytes' worth.
static void Hex(const unsigned char* bytes, int n, char* out) {
  for (int i = 0; i < n; ++i) sprintf(out + 2 * i, "%02x", bytes[i]);
}

int main(void) {
  // Comes first because other calls would initialise the library by themselves, with its default
  // settings.
  if (OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, NULL) != 1) return 1;
  unsigned char sealed[64];
  char hex[129];
  // The example of NIST SP 800-67.
  if (Encrypt("The qufck brown fox jump", 24, 0, sealed) != 24) return 2;
  Hex(sealed, 24, hex);
  if (strcmp(hex, "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900") != 0) {
    printf("DES-EDE3: %s\n", hex);
    return 3;
  }
  const int n = Encrypt("Ten Slots", 9, 1, sealed);
  if (n != 16) return 4;
  unsigned char text[64];
  const int written = EVP_EncodeBlock(text, sealed, n);
  if (written != 24 || strcmp((const char*)text, "mwH4IBnD2eo/IkHPZO4roQ==") != 0) {
    printf("Base64: %s\n", text);
    return 5;
  }
  unsigned char back[64];
  // EVP_DecodeBlock counts the "==" as data: 24 characters give 18 bytes, of which the first 16
  // are real.
  if (EVP_DecodeBlock(back, text, written) != 18 || memcmp(back, sealed, 16) != 0) return 6;

  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  unsigned char plain[64];
  int p = 0, last = 0;
  if (EVP_DecryptInit_ex(ctx, EVP_des_ede3_ecb(), NULL, kKey, NULL) != 1 ||
      EVP_DecryptUpdate(ctx, plain, &p, sealed, n) != 1 ||
      EVP_DecryptFinal_ex(ctx, plain + p, &last) != 1 || p + last != 9 ||
      memcmp(plain, "Ten Slots", 9) != 0)
    return 7;
  EVP_CIPHER_CTX_free(ctx);

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest("abc", 3, digest, &length, EVP_sha256(), NULL) != 1 || length != 32) return 8;
  Hex(digest, 32, hex);
  if (strcmp(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad") != 0)
    return 9;
  unsigned char first[16], second[16];
  // Two equal draws of 16 bytes would mean a generator that repeats itself.
  if (RAND_bytes(first, sizeof first) != 1 || RAND_bytes(second, sizeof second) != 1 ||
      memcmp(first, second, sizeof first) == 0)
    return 10;
  printf("%s: DES-EDE3, Base64 and SHA-256 give the known answers, RAND_bytes works\n",
         OpenSSL_version(OPENSSL_VERSION));
  return 0;
}

// The game's own cipher code (scores/Cipher.cpp) on the browser's libcrypto, run under
// node: the answers the desktop gives (tests/scores/CipherTest.cpp), so the files and
// backups of either read in the other.
#include <cstdio>
#include <string>

#include "scores/Cipher.h"

int main() {
  struct Case {
    const char* plain;
    const char* sealed;
  } cases[] = {{"", "loZaev9/laE="},
               {"0", "dznO1YGnqA8="},
               {"12345678", "6wtelrSZEJqWhlp6/3+VoQ=="},
               {"Prior Opponent", "cDCVGUSoD7Ozr6XloaBNIg=="}};
  int failures = 0;
  for (const Case& c : cases) {
    const std::string sealed = Utilities::Encrypt(c.plain);
    const auto back = Utilities::Decrypt(c.sealed);
    if (sealed != c.sealed || !back || *back != c.plain) {
      std::printf("cipher: \"%s\" sealed as \"%s\", expected \"%s\"; \"%s\" opened as \"%s\"\n",
                  c.plain, sealed.c_str(), c.sealed, c.sealed, back ? back->c_str() : "(failed)");
      ++failures;
    }
  }
  if (Utilities::Decrypt("not base64!")) {
    std::printf("cipher: a text that is not Base64 opened\n");
    ++failures;
  }
  if (failures == 0) std::printf("cipher: the desktop's answers\n");
  return failures == 0 ? 0 : 1;
}

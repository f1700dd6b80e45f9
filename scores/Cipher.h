// The cipher of the legacy score file and the import marker: Triple DES (three keys,
// ECB, PKCS #7 padding) with the cipher text written as Base64.
#pragma once

#include <optional>
#include <string>

namespace Utilities {

// The pass phrase is a setting; its default is kDefaultPassPhrase.
extern const char* const kDefaultPassPhrase;
void SetPassPhrase(const std::string& phrase);
std::string GetKey(const std::string& password);
std::string Encrypt(const std::string& data);
// nullopt (and the reason in *error) when the text is not Base64, not whole
// blocks, or badly padded.
std::optional<std::string> Decrypt(const std::string& data, std::string* error = nullptr);

}  // namespace Utilities

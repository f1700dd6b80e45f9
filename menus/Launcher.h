// The launcher's class-level player names, which outlive its scene: the table
// reads them when a game begins.
#pragma once

#include <string>

class Launcher {
 public:
  static inline std::string hostNickName;
  static inline std::string guestNickName;
  static inline bool updatedHostNickName = false;
  static inline bool updatedGuestNickName = false;
};

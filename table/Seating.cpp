/*
 * Hands every caller one shared, writable seating, its names empty until set.
 */
#include "table/Seating.h"

namespace table {

Seating& nextSeating() {
  static Seating seating;
  return seating;
}

}  // namespace table

// zlib: a text compressed and inflated again comes back whole.
#include <stdio.h>
#include <string.h>
#include <zlib.h>

// Packs a repetitive text, unpacks it and compares, its terminating zero included.
int main(void) {
  const char text[] = "Ten Slots Ten Slots Ten Slots Ten Slots Ten Slots Ten Slots";
  unsigned char packed[256], unpacked[256];
  // Each size goes in as the buffer's capacity and comes out as the bytes written.
  uLongf packedSize = sizeof packed, unpackedSize = sizeof unpacked;
  if (compress(packed, &packedSize, (const Bytef*)text, sizeof text) != Z_OK) return 1;
  if (uncompress(unpacked, &unpackedSize, packed, packedSize) != Z_OK) return 2;
  if (unpackedSize != sizeof text || memcmp(unpacked, text, sizeof text) != 0) return 3;
  // The 60 bytes repeat one phrase, so they must shrink.
  if (packedSize >= sizeof text) return 4;
  printf("zlib %s: %zu bytes packed into %lu\n", zlibVersion(), sizeof text, packedSize);
  return 0;
}

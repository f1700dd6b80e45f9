// FreeType: a TrueType font opens, and a letter's glyph renders with ink in it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>

// Opens a font file, renders one glyph to a bitmap and sums its bytes, returning 1 to 6 for the
// step that failed.
int main(void) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return 1;
  if (FT_New_Face(library, "/font.ttf", 0, &face) != 0) return 2;
  if (FT_Set_Pixel_Sizes(face, 0, 32) != 0) return 3;
  const FT_UInt glyph = FT_Get_Char_Index(face, 'A');
  // Index 0 is the missing glyph, which would also render with ink.
  if (glyph == 0) return 4;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) return 5;
  const FT_Bitmap* bitmap = &face->glyph->bitmap;
  unsigned long ink = 0;
  // Rows are pitch bytes apart, which can be more than the width.
  for (unsigned r = 0; r < bitmap->rows; ++r)
    for (unsigned c = 0; c < bitmap->width; ++c) ink += bitmap->buffer[r * bitmap->pitch + c];
  if (bitmap->width == 0 || bitmap->rows == 0 || ink == 0) return 6;
  FT_Int major, minor, patch;
  FT_Library_Version(library, &major, &minor, &patch);
  printf("FreeType %d.%d.%d: %s, 'A' is %ux%u pixels at 32 px\n", major, minor, patch,
         face->family_name, bitmap->width, bitmap->rows);
  // The face goes before the library that owns it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}

// HarfBuzz: a Latin word and an Arabic one shape through FreeType; the Arabic letters
// join (their glyphs differ from the letters standing alone) and run right to left.
#include <hb-ft.h>
#include <hb.h>
#include <stdio.h>

static unsigned Shape(hb_font_t* font, const char* text, hb_glyph_info_t** info,
                      hb_direction_t* direction) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text, -1, 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, NULL, 0);
  *direction = hb_buffer_get_direction(buffer);
  unsigned count = 0;
  hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  static hb_glyph_info_t copy[64];
  for (unsigned i = 0; i < count && i < 64; ++i) copy[i] = glyphs[i];
  *info = copy;
  hb_buffer_destroy(buffer);
  return count;
}

int main(void) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, "/font.ttf", 0, &face) != 0) return 1;
  FT_Set_Pixel_Sizes(face, 0, 32);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_glyph_info_t* info;
  hb_direction_t direction;
  if (Shape(font, "Slots", &info, &direction) != 5 || direction != HB_DIRECTION_LTR) return 2;
  for (unsigned i = 0; i < 5; ++i)
    if (info[i].codepoint == 0) return 3;
  // Beh twice: the joined forms (initial, final) are other glyphs than the isolated one.
  hb_codepoint_t isolated = 0;
  if (!hb_font_get_nominal_glyph(font, 0x0628, &isolated) || isolated == 0) return 4;
  const unsigned count = Shape(font, "\xd8\xa8\xd8\xa8", &info, &direction);
  if (count != 2 || direction != HB_DIRECTION_RTL) return 5;
  if (info[0].codepoint == isolated || info[1].codepoint == isolated) return 6;
  if (info[0].cluster < info[1].cluster) return 7;  // visual order: the last letter first
  printf("HarfBuzz %s: Latin and joined Arabic shaped\n", hb_version_string());
  hb_font_destroy(font);
  FT_Done_FreeType(library);
  return 0;
}

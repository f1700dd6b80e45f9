// SDL2_ttf: a font opens and a line of text renders into a surface with ink in it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
  if (font == NULL) {
    printf("TTF_OpenFont: %s\n", TTF_GetError());
    return 2;
  }
  const SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ten Slots", white);
  if (text == NULL || text->w < 50 || text->h < 10) return 3;
  SDL_LockSurface(text);
  unsigned long ink = 0;
  for (int y = 0; y < text->h; ++y) {
    const Uint32* row = (const Uint32*)((const Uint8*)text->pixels + y * text->pitch);
    for (int x = 0; x < text->w; ++x) ink += (row[x] >> 24) & 0xff;
  }
  SDL_UnlockSurface(text);
  if (ink == 0) return 4;
  // Shaping in a named script goes through HarfBuzz.
  if (TTF_SetFontScriptName(font, "Arab") != 0) return 5;
  const SDL_version* linked = TTF_Linked_Version();
  printf("SDL2_ttf %d.%d.%d: \"Ten Slots\" rendered %dx%d\n", linked->major, linked->minor,
         linked->patch, text->w, text->h);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

// The plainest start of the libraries the game stands on, for the start-up
// benchmark to compare with: SDL2 video (the offscreen driver, as --headless),
// a 1280x720 software renderer, SDL2_ttf with one label, an SQLite file in WAL
// mode with one key-value table, one frame presented, and out.
//   bare_start FONT.ttf DIR
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sqlite3.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A software frame presented without GL, as the game's headless host does
  // (SDL would otherwise bring up EGL and llvmpipe for the offscreen window).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer || TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(argv[1], 28);
  if (!font) return 1;

  sqlite3* db = nullptr;
  const std::string file = std::string(argv[2]) + "/bare.sqlite3";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value);"
               "SELECT value FROM kv WHERE key = 'COINS';",
               nullptr, nullptr, nullptr);

  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Play", {255, 255, 255, 255});
  SDL_Texture* label = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
  SDL_SetRenderDrawColor(renderer, 120, 170, 220, 255);
  SDL_RenderClear(renderer);
  if (label) {
    const SDL_Rect at{600, 340, text->w, text->h};
    SDL_RenderCopy(renderer, label, nullptr, &at);
  }
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(label);
  SDL_FreeSurface(text);
  sqlite3_close(db);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

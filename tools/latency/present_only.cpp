// The peer the game's CPU use is held against: a minimal SDL program that
// only presents a 640 x 480 frame, full screen like the game, 60 times a
// second. Build: g++ -O2 present_only.cpp $(sdl2-config --cflags --libs)
#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <vector>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect desktop{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_Window* window = SDL_CreateWindow("present only", desktop.x, desktop.y, desktop.w,
                                          desktop.h, SDL_WINDOW_BORDERLESS);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                    : nullptr;
    if (!texture) return 1;
    std::vector<uint32_t> pixels(640 * 480);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // 60 frames a second whether or not the present waited.
        next.tv_nsec += 16666667;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
            next = now;
        else
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    SDL_Quit();
    return 0;
}

// The headless client. Placeholder until the engine layer's frame loop lands.
#include <cstdio>

int main() {
    std::puts("headless client: nothing to run yet");
    return 0;
}

// Reads lines of six numbers (start h v, end h v, point h v) and prints LineHitError of each,
// for the exact-rational model of the line test to judge.
#include <cstdio>

#include "object_hit_test.h"

int main() {
  int sh, sv, eh, ev, qh, qv;
  while (std::scanf("%d %d %d %d %d %d", &sh, &sv, &eh, &ev, &qh, &qv) == 6) {
    const Point s{int16_t(sh), int16_t(sv)}, e{int16_t(eh), int16_t(ev)}, q{int16_t(qh), int16_t(qv)};
    std::printf("%d\n", int(LineHitError(s, e, q)));
  }
  return 0;
}

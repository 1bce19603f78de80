#include <win32/crt.h>

#include <cstdlib>

namespace {
// The generator's state is per thread, starting at seed 1 on every thread.
thread_local unsigned t_randState = 1;
}  // namespace

// The layer's rand and srand take the C library's place in the program.
extern "C" int rand() noexcept {
  t_randState = t_randState * 214013u + 2531011u;
  return static_cast<int>((t_randState >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned seed) noexcept {
  t_randState = seed;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const long long magnitude = std::llabs(product);
  const long long divisor = std::llabs(static_cast<long long>(denominator));
  long long result = (magnitude + divisor / 2) / divisor;
  if (negative) result = -result;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

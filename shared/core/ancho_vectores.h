#pragma once
// How many bytes the loops that have a way per vector width work on at once on this processor.

namespace uf {

// 64 where the processor has AVX-512BW, 32 where it has AVX2, 16 (SSE2, or plain words) otherwise;
// never more than "maximo", so that tests can reach the narrower ways on any processor.
inline unsigned AnchoVectores(unsigned maximo = 64) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (maximo >= 64 && __builtin_cpu_supports("avx512bw")) return 64;
  if (maximo >= 32 && __builtin_cpu_supports("avx2")) return 32;
#else
  (void)maximo;
#endif
  return 16;
}

}  // namespace uf

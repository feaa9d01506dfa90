#include "shared/core/lector_lineas_bloques.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "shared/core/ancho_vectores.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace uf {

namespace {

bool MasDeUnBloque(int fd, uint64_t desde, size_t bloque) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > desde + bloque;
}

}  // namespace

LectorLineasBloques::LectorLineasBloques(const std::string& ruta, size_t bloque, uint64_t desde)
    : ruta_(ruta),
      bloque_(bloque == 0 ? 1 : bloque),
      marca_(detalle::MarcaTrozosDeEsteProcesador()),
      inicio_(desde) {
  fd_ = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  if (desde && ::lseek(fd_, static_cast<off_t>(desde), SEEK_SET) < 0) {
    ::close(fd_);
    throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  }
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  grande_ = MasDeUnBloque(fd_, desde, bloque_);
}

LectorLineasBloques LectorLineasBloques::DeTexto(std::string_view texto) {
  LectorLineasBloques lector;
  lector.marca_ = detalle::MarcaTrozosDeEsteProcesador();
  lector.p_ = lector.q_ = texto.data();
  lector.e_ = texto.data() + texto.size();
  lector.agotado_ = true;
  return lector;
}

LectorLineasBloques LectorLineasBloques::DeDescriptor(int fd, const std::string& ruta, size_t bloque) {
  LectorLineasBloques lector;
  lector.marca_ = detalle::MarcaTrozosDeEsteProcesador();
  lector.ruta_ = ruta;
  lector.fd_ = fd;
  lector.bloque_ = bloque == 0 ? 1 : bloque;
  lector.propio_ = false;
  lector.grande_ = MasDeUnBloque(fd, 0, lector.bloque_);
  return lector;
}

LectorLineasBloques::~LectorLineasBloques() {
  if (fd_ >= 0 && propio_) ::close(fd_);
}

LectorLineasBloques::LectorLineasBloques(LectorLineasBloques&& otro) noexcept
    : ruta_(std::move(otro.ruta_)),
      fd_(otro.fd_),
      bloque_(otro.bloque_),
      buffer_(std::move(otro.buffer_)),  // a moved buffer keeps its bytes where they were
      capacidad_(otro.capacidad_),
      grande_(otro.grande_),
      fines_(std::move(otro.fines_)),
      marca_(otro.marca_),
      base_(otro.base_),
      palabra_(otro.palabra_),
      palabras_(otro.palabras_),
      marcas_(otro.marcas_),
      p_(otro.p_),
      q_(otro.q_),
      e_(otro.e_),
      inicio_(otro.inicio_),
      agotado_(otro.agotado_),
      propio_(otro.propio_),
      leido_(otro.leido_) {
  otro.fd_ = -1;
  otro.p_ = otro.q_ = otro.e_ = otro.base_ = nullptr;
  otro.capacidad_ = 0;
  otro.palabras_ = 0;
  otro.marcas_ = 0;
  otro.agotado_ = true;
}

bool LectorLineasBloques::Avanza() {
  for (;;) {
    const char* hasta = e_;
    // A CR that ends what was read may be the first half of a CR LF: it waits for the next block.
    if (!agotado_ && hasta > q_ && hasta[-1] == '\r') --hasta;
    if (q_ < hasta) {
      const size_t n = std::min(static_cast<size_t>(hasta - q_), kVentana);
      hasta = q_ + n;
      const size_t palabras = (n + 63) / 64;
      if (fines_.size() < palabras) fines_.resize(palabras);
      detalle::MarcaFines(marca_, q_, n, hasta < e_ && *hasta == '\n', fines_.data());
      base_ = q_;
      palabra_ = 0;
      palabras_ = palabras;
      marcas_ = fines_[0];
      q_ = hasta;
      return true;
    }
    if (agotado_) return false;
    Rellena();
  }
}

bool LectorLineasBloques::Ultima(Linea& linea) {
  if (p_ == e_) return false;
  linea.texto = std::string_view(p_, static_cast<size_t>(e_ - p_));
  linea.inicio = inicio_;
  inicio_ += static_cast<uint64_t>(e_ - p_);
  p_ = e_;
  return true;
}

bool LectorLineasBloques::EnNul(Linea& linea, const char* s) {
  linea.texto = std::string_view(p_, static_cast<size_t>(s - p_));
  linea.inicio = inicio_;
  inicio_ += static_cast<uint64_t>(s - p_);
  const bool hay = s > p_;
  p_ = q_ = e_ = s;
  agotado_ = true;
  palabras_ = 0;
  marcas_ = 0;
  return hay;
}

void LectorLineasBloques::Rellena() {
  const size_t pendiente = e_ - p_, buscado = q_ - p_;
  if (capacidad_ < pendiente + bloque_) {
    // Only a line longer than the slack makes the buffer grow, doubling so that a very long
    // line is copied a few times, not once a block; keep what is pending.
    const size_t nueva = std::max(pendiente + bloque_ + std::min(bloque_, kHolgura), 2 * capacidad_);
    BytesSinIniciar nuevo = ReservaBytes(nueva, grande_);
    if (pendiente) std::memcpy(nuevo.get(), p_, pendiente);
    buffer_ = std::move(nuevo);
    capacidad_ = nueva;
  } else if (pendiente && p_ != buffer_.get()) {
    std::memmove(buffer_.get(), p_, pendiente);
  }
  ssize_t n;
  do
    n = propio_ ? ::read(fd_, buffer_.get() + pendiente, bloque_)
                : ::pread(fd_, buffer_.get() + pendiente, bloque_, static_cast<off_t>(leido_));
  while (n < 0 && errno == EINTR);
  if (n < 0) throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  leido_ += static_cast<uint64_t>(n);
  p_ = buffer_.get();
  q_ = p_ + buscado;
  e_ = p_ + pendiente + n;
  if (n == 0) {
    agotado_ = true;
    if (propio_) ::close(fd_);
    fd_ = -1;
  }
}

namespace detalle {

namespace {

// Joins the runs' words in order: the words of one run from its masks of CR, LF and NUL bytes, and
// the CR that ends a run taken back when a LF opens the next one.
class Encadena {
 public:
  explicit Encadena(uint64_t* fines) : fines_(fines) {}
  void Pon(uint64_t cr, uint64_t lf, uint64_t nul) {
    if (n_) fines_[n_ - 1] = pendiente_ & ~((crFinal_ & lf) << 63);
    pendiente_ = lf | nul | (cr & ~(lf >> 1));
    crFinal_ = cr >> 63;
    ++n_;
  }
  void Termina(bool sigueLF) {
    if (n_) fines_[n_ - 1] = pendiente_ & ~((crFinal_ & uint64_t{sigueLF}) << 63);
  }

 private:
  uint64_t* fines_;
  size_t n_ = 0;
  uint64_t pendiente_ = 0, crFinal_ = 0;
};

}  // namespace

void MarcaTrozosGenerica(const char* b, size_t trozos, bool sigueLF, uint64_t* fines) {
  Encadena e(fines);
  for (size_t t = 0; t < trozos; ++t, b += 64) {
    uint64_t cr = 0, lf = 0, nul = 0;
#if defined(__SSE2__)
    __m128i v[4];
    for (int i = 0; i < 4; ++i) v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * i));
    const auto mascara = [&](char c) {
      uint64_t m = 0;
      for (int i = 0; i < 4; ++i)
        m |= static_cast<uint64_t>(
                 static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v[i], _mm_set1_epi8(c)))))
             << (16 * i);
      return m;
    };
    cr = mascara('\r');
    lf = mascara('\n');
    // NUL bytes are rare: the smallest byte of the run says whether to look for them.
    const __m128i menor = _mm_min_epu8(_mm_min_epu8(v[0], v[1]), _mm_min_epu8(v[2], v[3]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(menor, _mm_setzero_si128())) != 0) nul = mascara('\0');
#else
    for (int i = 0; i < 64; ++i) {
      cr |= uint64_t{b[i] == '\r'} << i;
      lf |= uint64_t{b[i] == '\n'} << i;
      nul |= uint64_t{b[i] == '\0'} << i;
    }
#endif
    e.Pon(cr, lf, nul);
  }
  e.Termina(sigueLF);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

__attribute__((target("avx2"))) static uint64_t MascaraAVX2(__m256i v0, __m256i v1, __m256i c) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v0, c)))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v1, c)))) << 32;
}

__attribute__((target("avx2"))) static void MarcaTrozosConAVX2(const char* b, size_t trozos, bool sigueLF,
                                                               uint64_t* fines) {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), nul = _mm256_setzero_si256();
  Encadena e(fines);
  for (size_t t = 0; t < trozos; ++t, b += 64) {
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32));
    const __m256i ceros = _mm256_cmpeq_epi8(_mm256_min_epu8(v0, v1), nul);
    e.Pon(MascaraAVX2(v0, v1, cr), MascaraAVX2(v0, v1, lf),
          _mm256_testz_si256(ceros, ceros) ? 0 : MascaraAVX2(v0, v1, nul));
  }
  e.Termina(sigueLF);
}

// A run in one register: each mask straight from a compare, NULs from a test of the bytes against
// themselves, and the LF bytes after each byte from a second load one byte on. No run's word then
// waits for another's, as with the joining above, which in mask registers costs more than the
// compares: the runs go through the processor side by side. The last run would read a byte past
// the runs: it is marked from a copy, followed by the byte "sigueLF" tells of.
__attribute__((target("avx512f,avx512bw"))) static uint64_t FinesTrozoAVX512(const char* b) {
  const __m512i v = _mm512_loadu_si512(b);
  const __mmask64 lfDetras = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(b + 1), _mm512_set1_epi8('\n'));
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')) | _mm512_testn_epi8_mask(v, v) |
         (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) & ~lfDetras);
}

__attribute__((target("avx512f,avx512bw"))) static void MarcaTrozosConAVX512(const char* b, size_t trozos,
                                                                             bool sigueLF, uint64_t* fines) {
  if (trozos == 0) return;
  for (size_t t = 0; t + 1 < trozos; ++t) fines[t] = FinesTrozoAVX512(b + 64 * t);
  char ultimo[65];
  std::memcpy(ultimo, b + 64 * (trozos - 1), 64);
  ultimo[64] = sigueLF ? '\n' : 'x';
  fines[trozos - 1] = FinesTrozoAVX512(ultimo);
}

MarcaTrozos MarcaTrozosAVX2() { return AnchoVectores(32) == 32 ? MarcaTrozosConAVX2 : nullptr; }
MarcaTrozos MarcaTrozosAVX512() { return AnchoVectores(64) == 64 ? MarcaTrozosConAVX512 : nullptr; }

#else

MarcaTrozos MarcaTrozosAVX2() { return nullptr; }
MarcaTrozos MarcaTrozosAVX512() { return nullptr; }

#endif

MarcaTrozos MarcaTrozosDeEsteProcesador() {
  if (const MarcaTrozos m = MarcaTrozosAVX512()) return m;
  if (const MarcaTrozos m = MarcaTrozosAVX2()) return m;
  return MarcaTrozosGenerica;
}

void MarcaFines(MarcaTrozos marca, const char* b, size_t n, bool sigueLF, uint64_t* fines) {
  const size_t enteros = n / 64, resto = n % 64;
  marca(b, enteros, resto ? b[64 * enteros] == '\n' : sigueLF, fines);
  if (resto) {
    // The last bytes are marked from a copy padded with bytes that end nothing, but for the byte
    // after them, which counts for a CR before it.
    char cola[64];
    std::memset(cola, 'x', sizeof cola);
    std::memcpy(cola, b + 64 * enteros, resto);
    if (sigueLF) cola[resto] = '\n';
    marca(cola, 1, false, fines + enteros);
    fines[enteros] &= (uint64_t{1} << resto) - 1;
  }
}

}  // namespace detalle

}  // namespace uf

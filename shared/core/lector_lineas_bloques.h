#pragma once
// The one line reader of the project: a file read with read() in fixed blocks into a buffer the
// reader owns and reuses, handed over line by line with each line's byte offset in the file.
//
// Cutting rules (the same for every file both programs read):
//   - CR LF, a lone CR or a lone LF ends a line (one break each);
//   - LF followed by CR is two breaks, so an empty line stands between them;
//   - a last line without a break is still a line; a break at the very end adds none;
//   - a NUL byte ends the text: what stands before it on its line is the last line (none when
//     the NUL opens a line), and nothing after it is read.
// Memory stays at one block plus the longest line, whatever the size of the file. A file that
// another program truncates while it is read simply ends sooner.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace uf {

class LectorLineasBloques {
 public:
  static constexpr size_t kBloque = 256 << 10;

  // One line: its bytes without the break, and the offset of its first byte in the file.
  // "texto" stays valid until the next call to Siguiente.
  struct Linea {
    std::string_view texto;
    uint64_t inicio = 0;
  };

  // Opens "ruta"; throws ErrorSistema("Cannot open file <ruta>"). With "desde", the text starts at
  // that byte offset (a listing's print prefix is skipped so) and offsets still count from 0.
  explicit LectorLineasBloques(const std::string& ruta, size_t bloque = kBloque, uint64_t desde = 0);
  // Cuts bytes already in memory by the same rules, without copying them; "texto" must remain
  // live while the reader is in use.
  static LectorLineasBloques DeTexto(std::string_view texto);
  ~LectorLineasBloques();
  LectorLineasBloques(LectorLineasBloques&& otro) noexcept;
  LectorLineasBloques& operator=(LectorLineasBloques&&) = delete;
  LectorLineasBloques(const LectorLineasBloques&) = delete;
  LectorLineasBloques& operator=(const LectorLineasBloques&) = delete;

  // The next line; false once the text has ended. Throws ErrorSistema("Cannot open file <ruta>")
  // when reading fails.
  bool Siguiente(Linea& linea);

  // Hands every remaining line to "f", as f(texto) or f(texto, inicio).
  template <class F>
  void Recorre(F&& f) {
    Linea l;
    while (Siguiente(l)) {
      if constexpr (std::is_invocable_v<F&, std::string_view, uint64_t>)
        f(l.texto, l.inicio);
      else
        f(l.texto);
    }
  }

 private:
  LectorLineasBloques() = default;
  // Keeps [p_, e_) at the start of the buffer and appends one block read from the file.
  void Rellena();

  std::string ruta_;
  int fd_ = -1;
  size_t bloque_ = kBloque;
  std::vector<char> buffer_;
  const char* p_ = nullptr;  // first byte of the next line
  const char* q_ = nullptr;  // first byte not yet searched for a break
  const char* e_ = nullptr;  // end of the bytes at hand
  uint64_t inicio_ = 0;      // file offset of p_
  bool agotado_ = false;     // nothing more to read: [p_, e_) is all that is left
  bool saltaLF_ = false;     // the last line ended in a CR at the end of the bytes at hand
};

}  // namespace uf

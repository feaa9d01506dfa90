/*
 * The out-of-line half of the field table. It holds the list of every field definition, the known
 * segment codes and the per-segment lookup used by the field panel. It also holds the slow integer
 * reading for pieces the inline digit-only path rejects, the in-place field replacement, and a
 * hand-written zero-padded decimal formatter built on a table of digit pairs.
 */
#include "fantool/core/campos.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "shared/core/error.h"

namespace fan {

// The array size must equal the number of entries listed. Entries stay grouped segment by segment.
const std::array<DefCampo, 32> kCampos = {
    campo::kClaveEmpresa,
    campo::kAnioLiquidacion,
    campo::kMesDesde,
    campo::kMesHasta,
    campo::kTipoLiquidacion,
    campo::kCodigoCnae,
    campo::kClaveTrabajador,
    campo::kIdentificadorTrabajador,
    campo::kDatComparado1,
    campo::kMesDatos,
    campo::kDatComparado2,
    campo::kTipoContrato,
    campo::kCodigoOcupacion,
    campo::kEdlCodigoElemento,
    campo::kEdlClaseElemento,
    campo::kEdlNumeroElemento,
    campo::kImporteElemento,
    campo::kImporteElementoEuros,
    campo::kImporteElementoCentimos,
    campo::kNumeroTrabajadores,
    campo::kEdtCodigoElemento,
    campo::kEdtClaseElemento,
    campo::kEdtNumeroElemento,
    campo::kBaseTotal,
    campo::kBaseTotalEuros,
    campo::kBaseTotalCentimos,
    campo::kClaseTipo,
    campo::kTipoEntero,
    campo::kTipoDecimales,
    campo::kCuotaTotal,
    campo::kCuotaTotalEuros,
    campo::kCuotaTotalCentimos,
};

const std::array<std::string_view, 12> kSegmentos = {"ETI", "EMP", "RZS", "TRA", "AYN", "DAT",
                                                     "EDL", "TCT", "EDT", "DBA", "TYF", "ETF"};

std::vector<DefCampo> CamposDe(std::string_view segmento) {
  // Any three-byte code beginning "ED" other than EDL is looked up as EDT.
  if (segmento.size() == 3 && segmento.starts_with("ED") && segmento != "EDL") segmento = "EDT";
  std::vector<DefCampo> r;
  for (const DefCampo& c : kCampos)
    if (c.segmento == segmento) r.push_back(c);
  // A stable sort keeps table order for fields with the same start: EDL CodigoElemento (4-7) stays
  // ahead of ClaseElemento (4-5).
  std::stable_sort(r.begin(), r.end(),
                   [](const DefCampo& a, const DefCampo& b) { return a.desde < b.desde; });
  return r;
}

namespace detalle {

std::optional<int32_t> ConvierteEnteroGeneral(std::string_view pieza) {
  int32_t corto;
  // The common digits-only piece is taken first, without scanning for blanks or a sign.
  if (SoloDigitos(pieza, corto)) return corto;
  size_t i = 0;
  while (i < pieza.size() && pieza[i] == ' ') ++i;
  bool negativo = false;
  if (i < pieza.size() && (pieza[i] == '+' || pieza[i] == '-')) negativo = pieza[i++] == '-';
  // A piece that is empty, all blanks, or blanks and a lone sign gives nullopt.
  if (i == pieza.size()) return std::nullopt;
  int64_t valor = 0;
  for (; i < pieza.size(); ++i) {
    const char c = pieza[i];
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
    // Stopping just past 2^31 keeps a long run of digits from overflowing. 2147483648 itself is
    // let through so that "-2147483648" can be read.
    if (valor > 2147483648LL) return std::nullopt;
  }
  if (negativo) valor = -valor;
  // After the sign, a positive 2147483648 is rejected here.
  if (valor > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(valor);
}

int32_t LeeEnteroGeneral(std::string_view pieza) {
  if (const auto v = ConvierteEnteroGeneral(pieza)) return *v;
  throw uf::ErrorSistema("'" + std::string(pieza) + "' is not a valid integer value");
}

}  // namespace detalle

void Reemplaza(std::string& linea, size_t desde, size_t longitud, std::string_view texto) {
  if (desde == 0) return;
  // A start past the end clamps to the end, so the text is appended with no padding.
  const size_t inicio = std::min(desde - 1, linea.size());
  const size_t quita = std::min(longitud, linea.size() - inicio);
  linea.replace(inicio, quita, texto);
}

std::string Ceros(int64_t valor, int ancho) {
  // printf's "%.<ancho>d", written by hand: it runs for every rewritten field of the split.
  char buf[64];
  // Widths outside 0-40 fall back to snprintf.
  if (ancho < 0 || ancho > 40) {
    std::snprintf(buf, sizeof buf, "%.*" PRId64, ancho, valor);
    return buf;
  }
  // The magnitude is taken by unsigned negation, so INT64_MIN has one too.
  const uint64_t u = valor < 0 ? uint64_t{0} - static_cast<uint64_t>(valor) : static_cast<uint64_t>(valor);
  size_t cifras = 0;  // none for 0, as printf writes it with no precision
  for (uint64_t x = u; x != 0; x /= 10) ++cifras;
  // Example: Ceros(-5, 3) has 1 digit, so n = 3 and the result is "-005". Ceros(0, 0) has n = 0
  // and gives "".
  const size_t n = std::max(cifras, static_cast<size_t>(ancho));
  char* p = buf;
  if (valor < 0) *p++ = '-';
  CifrasEn(p, u, n);
  return std::string(buf, p + n);
}

void CifrasEn(char* destino, uint64_t u, size_t ancho) {
  // Entry k (00-99) is the two characters at offset 2k.
  static constexpr char kPares[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  // The digits are written from the right end of the field toward the left.
  size_t i = ancho;
  // Four digits from each division of the whole number, split in two pairs with 32-bit arithmetic;
  // once nothing is left, the places in front are zeros.
  for (; i >= 4 && u != 0; i -= 4) {
    // Example: CifrasEn(d, 123456, 7) first writes 3456 at places 3-6, leaving u = 12 and i = 3.
    const auto cuatro = static_cast<uint32_t>(u % 10000);
    u /= 10000;
    std::memcpy(destino + i - 4, kPares + 2 * (cuatro / 100), 2);
    std::memcpy(destino + i - 2, kPares + 2 * (cuatro % 100), 2);
  }
  // Once the number is used up, every remaining place in front is a zero.
  if (u == 0) {
    std::memset(destino, '0', i);
    return;
  }
  // Continuing the example, "12" goes to places 1-2, leaving i = 1 and u = 0.
  for (; i >= 2; i -= 2, u /= 100) std::memcpy(destino + i - 2, kPares + 2 * (u % 100), 2);
  // An odd place left over takes one digit. In the example that is '0', giving "0123456".
  if (i) destino[0] = static_cast<char>('0' + u % 10);
}

}  // namespace fan

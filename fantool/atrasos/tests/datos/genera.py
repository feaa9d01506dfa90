#!/usr/bin/env python3
"""Builds the end-to-end fixture of the arrears split and, independently of the C++ code, the two
files the split must write for it.

    python3 genera.py      # writes LIQ00042.FAN, 98Q00042.FAN and 99Q00042.FAN here

LIQ00042.FAN is a 2011 L03 liquidation of one company whose workers have data in both half-years,
with the whole set of company total lines. The expected outputs are worked out below from the
rules of the split alone (routing, worker counts, element sums, premiums, other contributions,
total lines), in plain Python with exact integer cents; run once, the files are committed.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def put(line, pos, text):
    """Places text at 1-based position pos, padding with blanks."""
    if len(line) < pos - 1 + len(text):
        line = line + " " * (pos - 1 + len(text) - len(line))
    return line[: pos - 1] + text + line[pos - 1 + len(text):]


def seg(code, fields, width):
    line = code
    for pos, text in fields:
        line = put(line, pos, text)
    return line.ljust(width)


# --- the fixture ------------------------------------------------------------------------------

def emp():
    return seg("EMP", [(4, "011128012345678"), (19, "CONSTRUCCIONES EJEMPLO SL"), (54, "2011"),
                       (58, "0112"), (62, "L03"), (65, "00001A")], 90)


def rzs():
    return seg("RZS", [(4, "CONSTRUCCIONES EJEMPLO SL"), (61, " 4638     "), (71, "28079")], 90)


def tra(n, nombre):
    return seg("TRA", [(4, "28%010d" % (1000000 + n)), (16, "1"), (20, "10000000%05dX" % n), (34, nombre)], 80)


def ayn():
    return seg("AYN", [(4, "0000")], 30)


def dat(mes, contrato, ocupacion, dias="30"):
    return seg("DAT", [(4, "001"), (7, mes), (9, "2011"), (13, dias), (36, contrato), (39, "100"), (45, ocupacion),
                       (46, "0000")], 75)


def edl(codigo, centimos):
    return seg("EDL", [(4, codigo), (8, "001"), (11, centimos if isinstance(centimos, str) else "%07d" % centimos)], 25)


def edt(codigo, tipo="         "):
    # Base and amount hold the file's own figures for the whole year; the split replaces them.
    return seg("EDT", [(4, codigo), (8, "000"), (11, "00012345678"), (22, tipo), (31, "00087654321"),
                       (42, "EUR")], 50)


def entrada():
    L = ["ETI0111SISTEMA RED  FICHERO FAN 2011", emp(), rzs()]
    # 1: temporary contract, no occupation letter (company code 4638), both half-years.
    L += [tra(1, "GARCIA LOPEZ ANA"), ayn(),
          dat("03", "401", " "), edl("BA00", 185043), edl("BA01", 12000), edl("BA02", 173043),
          edl("CD01", 1234), edl("CD17", 77),
          dat("04", "401", " "), edl("BA00", 185043), edl("BA02", 173043), edl("BA10", 5050),
          dat("09", "401", " "), edl("BA00", 190001), edl("BA02", 180001), edl("BA11", 2525),
          edl("BA20", 3000), edl("BA21", 1500), edl("BA22", 1000), edl("CD03", 99999)]
    # 2: temporary part-time, occupation letter a, both half-years with deductions of every kind.
    L += [tra(2, "PEREZ RUIZ JUAN"), ayn(),
          dat("05", "502", "a"), edl("BA00", 60050), edl("BA02", 60050), edl("BA09", 1111),
          edl("BA42", 2222), edl("CD06", 333), edl("CD07", 444), edl("CD09", 555),
          dat("11", "502", "a"), edl("BA00", 60051), edl("BA02", 60051), edl("CD10", 666),
          edl("CD11", 777), edl("CD13", 888), edl("CD16", 999), edl("CD20", 1010), edl("CD21", 1111)]
    # 3: contract 421, second half-year only.
    L += [tra(3, "SANZ GIL MARTA"), ayn(),
          dat("07", "421", " "), edl("BA00", 250000), edl("BA02", 250000),
          dat("08", "421", " "), edl("BA00", 250000), edl("BA02", 250000), edl("CD01", 5000)]
    # 4: permanent, occupation letter y, first half-year only.
    L += [tra(4, "MORENO DIAZ LUIS"), ayn(),
          dat("01", "100", "y"), edl("BA00", 123457), edl("BA02", 123457), edl("BA01", 333),
          dat("02", "100", "y"), edl("BA00", 123457), edl("BA02", 123457)]
    # 5: an element without a place (51), a month 00 whose EDL lines follow the last valid month,
    # an EDL line before the worker's first DAT line, and a line of another segment.
    L += [tra(5, "ROMERO NIETO EVA"), ayn(), edl("BA00", 999999),
          dat("06", "189", " "), edl("BA00", 99999), edl("BA02", 88888), edl("BA51", 7777),
          dat("00", "189", " "), edl("BA01", 4444),
          dat("12", "189", "h"), edl("BA00", 111111), edl("BA02", 111111), edl("CD03", 500000),
          "XXX LINEA DESCONOCIDA"]
    L += [seg("TCT", [(4, "00001"), (9, "000005"), (15, "00000002")], 30)]
    L += [edt(c) for c in ("BA01", "BA02", "BA09", "BA10", "BA11", "BA21", "BA22", "BA41")]
    L += [edt(c) for c in ("CD01", "CD03", "CD06", "CD07", "CD09", "CD10", "CD11", "CD13", "CD16", "CD17",
                           "CD20", "CD21")]
    L += [edt("CA01", "T02360000"), edt("CA02", "T02360000"), edt("CA22"), edt("CA30"), edt("CA31"),
          edt("CA32"), edt("CA50", "T00920000"), edt("CA57", "F   01550"), edt("CA60")]
    L += [edt(c) for c in ("TT10", "TT20", "TT30", "TT91", "TT92")]
    L += ["DBA0111ES0000000000000000000000", "TYF0111000000000001", "ETF0111FIN"]
    return L


# --- the rules of the split, written out on their own --------------------------------------------

TARIFA = {"4638": (160, 140), "a": (65, 35), "y": (345, 370), "h": (140, 220)}  # the codes used here
OTRAS = {401: 920, 402: 920, 408: 920, 450: 920, 421: 90, 501: 1020, 502: 1020, 508: 1020, 550: 1020}


def redondea(x):
    """Half away from zero on the 18 significant digits of a double, to a whole number."""
    s = "%.17e" % abs(x)
    mant, exp = s.split("e")
    digits = mant.replace(".", "")
    exp = int(exp)
    keep = exp + 1
    if keep <= 0:
        whole = 1 if keep == 0 and digits[0] >= "5" else 0
    else:
        digits = digits + "0" * max(0, keep - len(digits))
        whole = int(digits[:keep]) + (1 if len(digits) > keep and digits[keep] >= "5" else 0)
    return -whole if x < 0 else whole


def cents(base, rate):
    """base x rate / 10000 to the nearest cent, halves away from zero (exact in integers)."""
    q, r = divmod(abs(base) * rate, 10000)
    q += 1 if r >= 5000 else 0
    return -q if base < 0 else q


def f11(v):
    assert 0 <= v < 10 ** 11 or -(10 ** 10) < v < 0
    return "%011d" % v if v >= 0 else "-%010d" % -v


def divide(lines):
    out = {1: [], 2: []}
    grupo = {1: [], 2: []}
    trab = {1: 0, 2: 0}
    leidos = 0
    semestre = 0
    empresa = ""
    sb = {1: {}, 2: {}}
    sd = {1: {}, 2: {}}
    it = {1: 0, 2: 0}
    ims = {1: 0, 2: 0}
    otras = {1: 0, 2: 0}
    clase = None
    prima = ""
    contrato = 0
    T = {}
    tipo = 0.0

    def cierra(en_tra):
        for h in (1, 2):
            if len(grupo[h]) > 2:
                out[h].extend(grupo[h])
                trab[h] += 1
                grupo[h] = []
            elif en_tra:
                grupo[h] = []

    for l in lines:
        s = l[:3]
        if s in ("ETI", "DBA", "TYF", "ETF"):
            if s == "ETI":
                semestre = 0
            out[1].append(l)
            out[2].append(l)
        elif s == "EMP":
            semestre = 0
            out[1].append(l[:57] + l[57:59] + "06" + l[61:])
            out[2].append(l[:57] + "07" + l[59:61] + l[61:])
        elif s == "RZS":
            semestre = 0
            empresa = l[60:70].strip()
            out[1].append(l)
            out[2].append(l)
        elif s == "TRA":
            cierra(True)
            semestre = 0
            leidos += 1
            grupo[1] = [l]
            grupo[2] = [l]
        elif s == "AYN":
            semestre = 0
            grupo[1].append(l)
            grupo[2].append(l)
        elif s == "DAT" and leidos:
            prima = l[44:45].strip() or empresa
            contrato = int(l[35:38])
            mes = int(l[6:8])
            if 1 <= mes <= 6:
                semestre = 1
            elif 7 <= mes <= 12:
                semestre = 2
            if 1 <= mes <= 12:
                grupo[semestre].append(l)
        elif s == "EDL" and leidos:
            if l[3:5] in ("BA", "CD"):
                clase = l[3:5]
            n = int(l[5:7])
            importe = int(l[10:17])
            if semestre:
                if 0 <= n <= 50 and clase:
                    tabla = sb if clase == "BA" else sd
                    tabla[semestre][n] = tabla[semestre].get(n, 0) + importe
                if l[3:7] in ("BA00", "BA02"):
                    ti, tm = TARIFA.get(prima, (0, 0))
                    it[semestre] += cents(importe, ti)
                    ims[semestre] += cents(importe, tm)
                    otras[semestre] += cents(importe, OTRAS.get(contrato, 795))
                grupo[semestre].append(l)
        elif s == "TCT":
            cierra(False)
            for h in (1, 2):
                out[h].append(l[:8] + "%06d" % trab[h] + l[14:])
        elif s == "EDT":
            code = l[3:7]
            cls = code[:2]
            SB = lambda h, n: sb[h].get(n, 0)
            SD = lambda h, n: sd[h].get(n, 0)
            base = {1: None, 2: None}
            cuota = {1: None, 2: None}
            if cls == "CA":
                if l[21] == "T":
                    tipo = (int(l[22:25]) + int(l[25:30]) / 100000) / 100
                elif l[21] == "F":
                    tipo = int(l[25:30]) / 100000
            for h in (1, 2):
                t = lambda c: T.get(c, {1: 0, 2: 0})[h]
                if cls == "BA":
                    base[h] = {"BA01": SB(h, 0) + SB(h, 1), "BA02": SB(h, 0) + SB(h, 2), "BA09": SB(h, 9),
                               "BA10": SB(h, 10), "BA11": SB(h, 11), "BA21": SB(h, 20) + SB(h, 21),
                               "BA22": SB(h, 20) + SB(h, 22), "BA41": SB(h, 42)}[code]
                elif cls == "CD":
                    cuota[h] = SD(h, int(code[2:]))
                elif cls == "CA":
                    if code in ("CA01", "CA02", "CA57"):
                        base[h] = t({"CA01": "BA01", "CA02": "BA21", "CA57": "BA22"}[code])
                        cuota[h] = redondea(float(base[h]) * tipo)
                    elif code == "CA50":
                        base[h] = t("BA02")
                        cuota[h] = otras[h]
                    else:
                        base[h] = 0
                        cuota[h] = {"CA22": t("CD01") + t("CD06") + t("CD17"), "CA30": it[h] + ims[h],
                                    "CA31": it[h], "CA32": ims[h],
                                    "CA60": sum(t(c) for c in ("CD07", "CD09", "CD10", "CD11", "CD13", "CD16",
                                                               "CD20", "CD21"))}[code]
                else:
                    cuota[h] = {"TT10": t("CA01") + t("CA02") - t("CA22"), "TT20": t("CA30") - t("CD03"),
                                "TT30": t("CA50") + t("CA57") - t("CA60")}.get(code)
                    if cuota[h] is None:
                        cuota[h] = t("TT10") + t("TT20") + t("TT30")
            T[code] = base if cls == "BA" else cuota
            for h in (1, 2):
                c = l
                if base[h] is not None:
                    c = c[:10] + f11(base[h]) + c[21:]
                if cuota[h] is not None:
                    c = c[:30] + f11(abs(cuota[h]) if cls == "TT" else cuota[h]) + c[41:]
                out[h].append(c)
    return out[1], out[2]


def escribe(nombre, lineas):
    with open(os.path.join(HERE, nombre), "wb") as f:
        f.write("".join(l + "\r\n" for l in lineas).encode("cp1252"))


if __name__ == "__main__":
    e = entrada()
    uno, dos = divide(e)
    escribe("LIQ00042.FAN", e)
    escribe("98Q00042.FAN", uno)
    escribe("99Q00042.FAN", dos)

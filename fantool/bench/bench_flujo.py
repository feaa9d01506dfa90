#!/usr/bin/env python3
"""CPU time and peak memory of vistrel-cli's commands against wc -l and cat, on generated FAN files.

  fantool/bench/bench_flujo.py [--build build] [--antes OTRO_VISTREL_CLI] [--rondas 11]
                               [--lineas 1000000] [--multiplos 1,4,16]

Times: CPU time (user + system) of the whole process (its rusage), the median of RONDAS rounds; each round runs
the baselines and every command once, one after another, so that a noisy neighbour hits them all
alike. cat writes into a file this script has just emptied, and atrasos into a folder this script
has just cleared of the previous results, so that neither pays for freeing what it replaces. Ratios: analizar, nivelar, periodos and comprobar against `wc -l F`; atrasos against
`cat F > out` (it writes both halves). Memory: peak resident set (/usr/bin/time) of one run on each multiple of
the base file (LINEAS lines, about 64 MB for a million). With --antes, the same figures for a
second vistrel-cli (an older build), and every output compared byte for byte with it.
"""
import argparse
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ORDENES_WC = ["analizar", "nivelar", "periodos", "comprobar"]


def ejecuta(argv, salida=subprocess.DEVNULL, cwd=None):
    """Runs argv; returns (CPU seconds, peak RSS in KB, exit code)."""
    with open(os.devnull, "wb") as nulo:
        p = subprocess.Popen(argv, stdout=salida if salida is not None else nulo, stderr=nulo, cwd=cwd)
        _, estado, uso = os.wait4(p.pid, 0)
    return uso.ru_utime + uso.ru_stime, uso.ru_maxrss, os.waitstatus_to_exitcode(estado)


def memoria_kb(argv):
    """Peak resident set of argv in KB, as /usr/bin/time reports it (the rusage of a child forked
    from this script would count this script's own memory)."""
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return int(r.stderr.decode().strip().splitlines()[-1])


def resumen(ruta):
    h = hashlib.sha256()
    with open(ruta, "rb") as f:
        for trozo in iter(lambda: f.read(1 << 20), b""):
            h.update(trozo)
    return h.hexdigest()


def cat_a(fichero, destino):
    with open(destino, "wb") as out:
        return ejecuta(["cat", fichero], salida=out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--antes")
    ap.add_argument("--rondas", type=int, default=11)
    ap.add_argument("--lineas", type=int, default=1000000)
    ap.add_argument("--multiplos", default="1,4,16")
    a = ap.parse_args()
    cli = os.path.abspath(os.path.join(a.build, "fantool/cli/vistrel-cli"))
    genera = os.path.join(a.build, "fantool/bench/fan-genera")
    clis = {"ahora": cli}
    if a.antes:
        clis["antes"] = os.path.abspath(a.antes)
    dir_ = tempfile.mkdtemp(prefix="bench-flujo-")
    try:
        ficheros = {}
        for m in [int(x) for x in a.multiplos.split(",")]:
            f = os.path.join(dir_, "m%d" % m, "BENCH%03d.FAN" % m)
            os.makedirs(os.path.dirname(f))
            subprocess.run([genera, "-n", str(a.lineas * m), "-s", "1", "-d", "2", "-o", f], check=True)
            ficheros[m] = f
        base = ficheros[min(ficheros)]
        print("Fichero base: %d lineas, %.1f MB" % (a.lineas, os.path.getsize(base) / 1048576))

        # Outputs compared with the older build, on every multiple.
        if a.antes:
            for m, f in ficheros.items():
                for orden in ORDENES_WC + ["atrasos"]:
                    textos = []
                    for nombre, c in clis.items():
                        r = subprocess.run([c, orden, f], capture_output=True)
                        texto = [hashlib.sha256(r.stdout + r.stderr).hexdigest(), r.returncode]
                        if orden == "atrasos":
                            carpeta = os.path.dirname(f)
                            for h in sorted(os.listdir(carpeta)):
                                if h != os.path.basename(f):
                                    texto += [h, resumen(os.path.join(carpeta, h))]
                                    os.unlink(os.path.join(carpeta, h))
                        textos.append(texto)
                    print("  x%-3d %-10s %s" % (m, orden, "iguales" if textos[0] == textos[1] else "DISTINTOS"))

        # CPU time, median of alternating rounds, on the base file; the gigabytes written above
        # are flushed first, so that their writeback does not run alongside the timed rounds.
        os.sync()
        cpu = {}
        def anota(clave, seg):
            cpu.setdefault(clave, []).append(seg)
        out = os.path.join(dir_, "cat.out")
        def quita_resultados():
            # The previous run's result files go before atrasos runs, outside its time, as cat's
            # output is emptied by this script before cat runs: neither pays for freeing the pages
            # of what it replaces.
            carpeta = os.path.dirname(base)
            for h in os.listdir(carpeta):
                if h != os.path.basename(base):
                    os.unlink(os.path.join(carpeta, h))
        for _ in range(a.rondas):
            anota("wc", ejecuta(["wc", "-l", base])[0])
            anota("cat", cat_a(base, out)[0])
            for nombre, c in clis.items():
                for orden in ORDENES_WC + ["atrasos"]:
                    if orden == "atrasos":
                        quita_resultados()
                    anota((nombre, orden), ejecuta([c, orden, base])[0])
        med = {k: statistics.median(v) for k, v in cpu.items()}
        print("\nCPU, mediana de %d rondas: wc -l %.1f ms, cat > out %.1f ms" %
              (a.rondas, med["wc"] * 1000, med["cat"] * 1000))
        print("%-10s %-6s %9s %8s" % ("orden", "build", "CPU ms", "x base"))
        for orden in ORDENES_WC + ["atrasos"]:
            ref = med["cat"] if orden == "atrasos" else med["wc"]
            for nombre in clis:
                v = med[(nombre, orden)]
                print("%-10s %-6s %9.1f %8.2f" % (orden, nombre, v * 1000, v / ref))

        # Peak memory, one run on each multiple.
        print("\nMemoria pico (MB)")
        print("%-10s %-6s " % ("orden", "build") + " ".join("%9s" % ("x%d" % m) for m in ficheros))
        for orden in ORDENES_WC + ["atrasos"]:
            for nombre, c in clis.items():
                fila = []
                for m, f in ficheros.items():
                    fila.append(memoria_kb([c, orden, f]) / 1024)
                print("%-10s %-6s " % (orden, nombre) + " ".join("%9.1f" % x for x in fila))
        print("%-10s %-6s " % ("wc -l", "") + " ".join("%9.1f" % (memoria_kb(["wc", "-l", f]) / 1024)
                                                   for f in ficheros.values()))
    finally:
        shutil.rmtree(dir_)


if __name__ == "__main__":
    sys.exit(main())

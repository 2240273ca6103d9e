#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into corpus/<target>/ from the
files that ship and from small hand-made records. Inputs that once crashed are
kept beside them under names starting with "crash-" and are never rewritten."""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def put(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def shipped(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def provider_strings(*parts):
    """Strings as FuzzedDataProvider::ConsumeRandomLengthString reads them."""
    return b"".join(p.replace(b"\\", b"\\\\") + b"\\\n" for p in parts)


def ini():
    for name in ("Configuracion.ini", "FicheroURL.ini", "idiomaComun.ini"):
        put("ini_fuzz", name, provider_strings(b"DATOS EMPRESA", b"Linea1", b"Antenas N\xfa\xf1ez")
            + shipped("suite/Comun/" + name))
    put("ini_fuzz", "utf8-bom", provider_strings(b"VARIOS", b"Puerto", b"3")
        + b"\xef\xbb\xbf[VARIOS]\nPuerto = \"1\"\n[RUTAS]\nRuta_Abrir=/home/a\xc3\xb1o\n")
    put("ini_fuzz", "new-file", provider_strings(b"DATOS INSTALADOR", b"Linea3", b""))


def frame(kind, code, body):
    return b"KVR\x01" + bytes([kind]) + struct.pack("<II", code, len(body)) + body


def window_registry():
    path = "/home/ana/Gr\xe1ficas/muestra.ggr".encode("latin-1")
    put("window_registry_fuzz", "hand-over", b"\x07" + frame(1, 200, path + b"\0" * (500 - len(path))))
    put("window_registry_fuzz", "closing-notice", b"\x00" + frame(1, 1, b""))
    put("window_registry_fuzz", "restore", b"\x05" + frame(2, 0, b""))
    put("window_registry_fuzz", "too-long", b"\x20" + frame(1, 3, b"abc") + b"extra")


def package():
    for name in ("Plantilla_ICT_Sat.docx", "Plantilla_TDT_2.docx"):
        put("package_fuzz", name, shipped("suite/KVR_CRTV/" + name))


def bmp(header, w, h, bits, fill, compression=0):
    stride = (w * bits + 31) // 32 * 4
    palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(1 << bits)) if bits <= 8 else b""
    masks = struct.pack("<III", 0xFF0000, 0xFF00, 0xFF) if compression == 3 else b""
    if header == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bits)
        palette = b"".join(palette[i:i + 3] for i in range(0, len(palette), 4))
    else:
        info = struct.pack("<IiiHHIIiiII", header, w, h, 1, bits, compression, stride * h, 2835, 2835, 0, 0)
        if header > 40:
            info += masks + b"\0" * (header - 40 - len(masks))
            masks = b""
    if compression == 1:
        pixels = b"".join(bytes([w, fill]) + b"\0\0" for _ in range(h)) + b"\0\1"
    else:
        pixels = bytes([fill]) * (stride * h)
    offset = 14 + len(info) + len(masks) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks + palette + pixels


def logo():
    for header in (12, 40, 52, 56, 108, 124):
        put("logo_fuzz", "h%d-24" % header, bmp(header, 5, 3, 24, 0x7F))
    put("logo_fuzz", "h40-8", bmp(40, 4, 2, 8, 3))
    put("logo_fuzz", "h40-1", bmp(40, 9, 2, 1, 0x55))
    put("logo_fuzz", "h40-rle8", bmp(40, 6, 3, 8, 9, compression=1))
    put("logo_fuzz", "h56-32-masks", bmp(56, 3, 2, 32, 0x40, compression=3))
    put("logo_fuzz", "h40-16-masks", bmp(40, 3, 2, 16, 0x40, compression=3))


def graph_record(log, name, tipo, trace, month=0x02):
    head = struct.pack("<8s12sBBHBBHBBhBBBBBB4H", log, name, tipo, 1, 48, 0, 0, 9425, 0, 0, 80, 1,
                       0x30, 0x10, 0x01, month, 0x26, 9425, 0, 600, 0)
    return head + bytes([trace]) * 512


def graph_download():
    records = [graph_record(b"L2", b"B", 1, 100), graph_record(b"L1", b"A", 2, 90), graph_record(b"L1", b"A", 2, 40),
               graph_record(b"L1", b"C", 1, 70, month=0x13)]
    occupancy = bytes([0xF0]) + b"\xff" * 29
    put("graph_download_fuzz", "four-records", b"\x00" + occupancy + b"".join(records))
    put("graph_download_fuzz", "table-set-100", b"\x01" + occupancy + b"".join(records))


def graph_decoder():
    capture = struct.pack("<BBHBBH20s20shBBBBBB4H", 2, 1, 48, 0, 0, 9425, b"CCIR", b"21", 80, 1,
                          0x30, 0x10, 0x01, 0x02, 0x26, 9425, 0, 600, 0) + bytes(range(256)) * 2
    put("graph_decoder_fuzz", "with-hold", b"\x00" + capture + bytes(reversed(range(256))) * 2)
    put("graph_decoder_fuzz", "scr-view", b"\x02" + capture)


def datalog_memory():
    # One LOG of two channels and two outlets, then a macro-measurement LOG.
    def log(name2, name1, channels, outlets):
        out = struct.pack("<8s8s5sBH", name2, name1, b"\x26\x03\x14\x10\x30", len(channels), len(outlets))
        for c in channels:
            out += bytes(c)
        for name, values in outlets:
            out += name + b"".join(struct.pack("<H", v) for v in values)
        return out
    area = log(b"PLANTA01", b"ABC", [[0, 1, 0xD1, 0x24, 0, 0, 0, 0], [2, 10, 21, 0, 1, 2, 0, 0]],
               [(b"0001", [600, 254]), (b"0002", [580, 250])])
    area += log(b"", b"MACRO", [[0, 5, 0x10, 0x27, 0, 0, 1, 0]], [(b"0001", [123])])
    put("datalog_memory_fuzz", "two-logs", struct.pack("<H", 2) + area)
    put("datalog_memory_fuzz", "table-set-200", struct.pack("<H", 2 | 0x8000) + area)


def copy(target, *paths):
    for p in paths:
        put(target, os.path.basename(p), shipped(p))


def main():
    ini()
    window_registry()
    package()
    logo()
    graph_download()
    graph_decoder()
    datalog_memory()
    copy("gre_fuzz", "suite/KVR_CRTV/Samples/Edificio_ejemplo.gre", "tests/fixtures/datalog/una_de_cada.golden")
    copy("ggr_fuzz", "tests/fixtures/graphs/muestra.ggr")
    copy("datalog_fixture_fuzz", "tests/fixtures/datalog/tres_logs.txt", "tests/fixtures/datalog/una_de_cada.txt",
         "tests/fixtures/wizard/con_satelite.txt", "tests/fixtures/wizard/nombres_libres.txt")
    copy("graph_fixture_fuzz", "tests/fixtures/trazeo/tres_registros.txt", "tests/fixtures/trazeo/fecha_imposible.txt")


if __name__ == "__main__":
    sys.exit(main())

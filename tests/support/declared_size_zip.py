#!/usr/bin/env python3
# A zip archive of one deflated entry whose headers (local and central, in their zip64 fields) declare
# the size given, whatever its data hold: the archive stays small on disk whatever it claims.
# Usage: declared_size_zip.py ARCHIVE NAME BYTES DECLARED
# The entry's data are BYTES bytes of "A"; DECLARED is the uncompressed size both headers give.
import struct
import sys
import zlib

archivo, nombre, real, declarado = sys.argv[1], sys.argv[2].encode(), int(sys.argv[3]), int(sys.argv[4])
compresor = zlib.compressobj(9, zlib.DEFLATED, -15)
datos = bytearray()
crc = 0
resto = real
while resto > 0:
    trozo = b"A" * min(resto, 1 << 20)
    crc = zlib.crc32(trozo, crc)
    datos += compresor.compress(trozo)
    resto -= len(trozo)
datos += compresor.flush()

# Sizes of 0xFFFFFFFF send a reader to the zip64 field: uncompressed size, then compressed size.
zip64 = struct.pack("<HHQQ", 1, 16, declarado, len(datos))
mucho = 0xFFFFFFFF
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0, 0x21, crc, mucho, mucho, len(nombre), len(zip64))
central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, (3 << 8) | 45, 45, 0, 8, 0, 0x21, crc, mucho, mucho,
                      len(nombre), len(zip64), 0, 0, 0, 0o100644 << 16, 0)
central += nombre + zip64
cabecera = local + nombre + zip64
fin = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(cabecera) + len(datos), 0)
with open(archivo, "wb") as f:
    f.write(cabecera + datos + central + fin)

#!/usr/bin/env python3
"""Writes an import file of the form's published 500-character design (Windows-1252, CR LF): one
declarant record, its operations and its rectifications, one of them as a pair of records. Prints
on its output, as JSON, the values the file carries, for the test to compare with what was stored.

Usage: fichero_importacion.py FILE
"""
import json
import sys

NIF = "B12345674"
EJERCICIO = 2013
PERIODO = "1T"


def de_vat(n):
    """A German VAT number: eight digits and their ISO 7064 MOD 11,10 check digit."""
    digits = "%08d" % n
    p = 10
    for d in digits:
        s = (int(d) + p) % 10 or 10
        p = (s * 2) % 11
    return digits + str((11 - p) % 10)


def txt(value, width):
    return value[:width].ljust(width)


def num(value, width):
    return str(value).rjust(width, "0")[-width:]


def common(kind_nif):
    return "2" + "349" + num(EJERCICIO, 4) + txt(kind_nif, 9) + " " * 58


def declarant(name, contact, phone):
    r = ("1" + "349" + num(EJERCICIO, 4) + txt(NIF, 9) + txt(name, 40) + "T" + num(phone, 9) + txt(contact, 40)
         + num(0, 13) + "  " + num(0, 13) + txt(PERIODO, 2) + num(0, 9) + num(0, 15) + num(0, 9) + num(0, 15)
         + " " + " " * 204 + " " * 9 + " " * 88 + " " * 13)
    return r


def operation(o):
    r = common(NIF) + txt(o["pais"], 2) + txt(o["nif"], 15) + txt(o["nombre"], 40) + o["clave"] + num(o["base"], 13)
    return r.ljust(500)


def rectification(pais, nif, nombre, clave, ejercicio, periodo, base_rect, base_decl):
    r = (common(NIF) + txt(pais, 2) + txt(nif, 15) + txt(nombre, 40) + clave + " " * 13 + num(ejercicio, 4)
         + txt(periodo, 2) + num(base_rect, 13) + num(base_decl, 13))
    return r.ljust(500)


def main():
    out = sys.argv[1]
    decl = {"nif": NIF, "nombre": "PEÑA O'NEILL SL", "ejercicio": EJERCICIO, "periodo": PERIODO,
            "contacto": "ANE GOMEZ PEÑA", "telefono": "944000000"}
    operations = [
        {"pais": "DE", "nif": de_vat(13669597), "nombre": "MÜLLER GMBH", "clave": "E",
         "base": 12345},
        {"pais": "DE", "nif": de_vat(20000001), "nombre": "D'ALEMBERT SARL", "clave": "A", "base": 5},
        {"pais": "DE", "nif": de_vat(20000001), "nombre": "D'ALEMBERT SARL", "clave": "T", "base": 100000000},
        {"pais": "DE", "nif": de_vat(30000002), "nombre": "ÑANDU SA", "clave": "S", "base": 99},
    ]
    pair = {"pais_d": "DE", "nif_d": de_vat(40000003), "nombre_d": "OÑATI KG", "clave_d": "E",
            "pais_r": "DE", "nif_r": de_vat(50000004), "nombre_r": "O'HARA AG", "clave_r": "A",
            "ejercicio": 2012, "periodo": "4T", "base_d": 100000, "base_r": 50000, "tipo": 2}
    single = {"pais_d": "DE", "nif_d": de_vat(60000005), "nombre_d": "BRÜCKE OHG", "clave_d": "S",
              "pais_r": "DE", "nif_r": de_vat(60000005), "nombre_r": "BRÜCKE OHG", "clave_r": "S",
              "ejercicio": 2012, "periodo": "3T", "base_d": 200000, "base_r": 150000, "tipo": 1}
    lines = [declarant(decl["nombre"], decl["contacto"], decl["telefono"])]
    lines += [operation(o) for o in operations]
    lines.append(rectification(pair["pais_d"], pair["nif_d"], pair["nombre_d"], pair["clave_d"], pair["ejercicio"],
                               pair["periodo"], 0, pair["base_d"]))
    lines.append(rectification(pair["pais_r"], pair["nif_r"], pair["nombre_r"], pair["clave_r"], pair["ejercicio"],
                               pair["periodo"], pair["base_r"], 0))
    lines.append(rectification(single["pais_d"], single["nif_d"], single["nombre_d"], single["clave_d"],
                               single["ejercicio"], single["periodo"], single["base_r"], single["base_d"]))
    for line in lines:
        assert len(line) == 500, len(line)
    with open(out, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
    json.dump({"declarante": decl, "operaciones": operations, "rectificaciones": [pair, single]}, sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    main()

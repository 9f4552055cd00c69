#!/usr/bin/env python3
"""HTTPS test server on 127.0.0.1: serves a folder, prints its port, logs each request's path.

Options: --lento NAME sends that file in blocks of 1024 bytes with a pause after each; --cortar
NAME:BYTES announces the whole file but closes the connection after BYTES bytes. A missing file is
answered 404 as usual.
"""
import argparse
import http.server
import os
import ssl
import sys
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--certificado", required=True)
    p.add_argument("--clave", required=True)
    p.add_argument("--registro", required=True)
    p.add_argument("--lento", default="")
    p.add_argument("--cortar", default="")
    a = p.parse_args()
    cortar_nombre, _, cortar_bytes = a.cortar.partition(":")

    class Manejador(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=a.carpeta, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            with open(a.registro, "a", encoding="utf-8") as r:
                r.write(self.path + "\n")
            nombre = self.path.lstrip("/")
            ruta = os.path.join(a.carpeta, nombre)
            if nombre and nombre in (a.lento, cortar_nombre) and os.path.isfile(ruta):
                with open(ruta, "rb") as f:
                    datos = f.read()
                self.send_response(200)
                self.send_header("Content-Length", str(len(datos)))
                self.end_headers()
                if nombre == cortar_nombre:
                    self.wfile.write(datos[: int(cortar_bytes)])
                    self.wfile.flush()
                    self.close_connection = True
                    return
                for i in range(0, len(datos), 1024):
                    self.wfile.write(datos[i : i + 1024])
                    self.wfile.flush()
                    time.sleep(0.05)
                return
            super().do_GET()

    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(a.certificado, a.clave)
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    print(servidor.server_address[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

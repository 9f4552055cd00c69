#pragma once
// What the tests of the support file's copy share: the print module's message table and errors
// file over the reference database, a progress window that keeps what it was shown, and a support
// file of a given size.
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GSAL/clsFicherosSalida.h"
#include "DKPRN/DKPRN_GMI/ReferenciaImpresion.h"
#include "support/Files.h"
#include "support/ProgresoGrabado.h"

#include <QStringList>

namespace dkprn_test {

using testing_support::ProgresoGrabado;

// The managers of a print job in Spanish, its errors file ERR.TXT of `dir` held open.
struct TrabajoImpresion {
    explicit TrabajoImpresion(const testing_support::ScratchDir& dir)
    {
        const dao::DatabasePtr referencia = AbrirReferencia(motor);
        EXPECT_TRUE(mensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES")));
        EXPECT_TRUE(errores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG")));
        errores->strFicheroErrores = dir.file(QStringLiteral("ERR.TXT"));
        EXPECT_TRUE(errores->booAbrirFicErrores());
    }
    // A copier of the file `fuente`, named `salida` on its way out, with the job's managers.
    void Preparar(DKPRN_GSAL::clsFicherosSalida& copia, const QString& fuente, const QString& salida,
                  const QString& idioma = QStringLiteral("C"))
    {
        copia.GestorMensajes = mensajes;
        copia.GestorProgreso = progreso;
        copia.GestorErrores = errores;
        copia.strFicheroDisco = fuente;
        copia.strFicheroSalida = salida;
        copia.strIdioma = idioma;
    }

    dao::DBEngine motor;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<ProgresoGrabado> progreso = std::make_shared<ProgresoGrabado>();
};

// A support file of `tamaño` bytes (a repeated line of the data file).
inline QByteArray Soporte(qint64 tamaño)
{
    QByteArray datos = QByteArray("1349A2013123456789ZDECLARANTE DE PRUEBA\r\n").repeated(int(tamaño / 41 + 1));
    datos.truncate(tamaño);
    return datos;
}

} // namespace dkprn_test

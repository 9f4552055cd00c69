#pragma once
// What the tests of the print-composition library share: a scratch reference database holding a test
// document, its picture folder, the message recorder, recording printers, the Windows and temporary
// folders inside the scratch folder, and a barcode bitmap made by the barcode library.
#include "dao/Dao.h"
#include "forms/Printer.h"
#include "giix/clsProcesadorImpresion.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace giix_pruebas {

// The test document "TST": page TST01 (portrait: a literal, texts, a mark, a line, a box, a picture,
// a text repeated 2 across and 3 down) and TST02 (landscape over the background fondo.png).
class EscenarioImpresion : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The processor initialised on the scratch database in language `idioma`.
    std::unique_ptr<giix::clsProcesadorImpresion> Procesador(const QString& idioma = QStringLiteral("C"));
    // A barcode bitmap of the barcode library (made once per test), and its deletion.
    QString Codigo();
    void BorrarCodigo();
    // The values of page TST01 with the picture `imagen`.
    vb::CollectionPtr ValoresPagina1(const QString& imagen);
    vb::CollectionPtr ValoresPagina2();
    // Composes the three pages TST01, TST02, TST01 (without picture) into a new document.
    std::shared_ptr<giix::clsProcesadorImpresion> TresPaginas(giix::clsProcesadorImpresion& proc,
                                                              const QString& copia = QStringLiteral("I"));

    testing_support::ScratchDir dir;
    QString base;     // the scratch REZIRE12.DOZ
    QString imagenes; // its picture folder
    dao::DBEngine engine;
    std::shared_ptr<dao::Database> db;
    std::unique_ptr<testing_support::MessageRecorder> rec;
    std::shared_ptr<forms::PrintLog> log;

private:
    std::unique_ptr<forms::PrinterProvider> m_previa;
    QByteArray m_windir, m_tmpdir;
    std::shared_ptr<class CodigoDeBarras> m_codigo; // shared: its type is complete only where it is made
};

// The records of a composed file (Windows-1252, CR LF), one a line.
QStringList Registros(const QString& fichero);
// Millimetres in twips.
inline double Mm(double mm)
{
    return mm * 1440 / 25.4;
}

} // namespace giix_pruebas

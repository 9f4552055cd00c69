/*
 * Builds the test bed for the viewer: a scratch folder, a copy of the database inside it, and a
 * viewer pointed at both. SetUp stops short of initialising, so a test can first change the
 * configuration or the tables, then call Inicializar. After that the record builders ask the
 * viewer's own GesFicheros for records, and Fichero writes them to disk for the viewer to read.
 */
#pragma once
// A viewer initialised on a copy of the shipped reference database, with its INI file in a scratch
// folder, and the records of the form built by its own engine.
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace visor_pruebas {

class VisorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is set before NuevoVisor runs, because that function hands bdl to the viewer as
        // strBDL.
        bdl = dir.file(QStringLiteral("REZIRE12.DOZ"));
        ASSERT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), bdl));
        visor = NuevoVisor();
    }

    // A viewer configured as the main window configures it.
    std::unique_ptr<DKLIB_VISOR_Formularios::clsVisor> NuevoVisor()
    {
        auto v = std::make_unique<DKLIB_VISOR_Formularios::clsVisor>();
        v->strFicheroConfiguracion = dir.file(QStringLiteral("Visor.ini"));
        v->strIdioma = QStringLiteral("C");
        // Format 9 is also the one Rectificacion builds. A test whose own table has only formats 1
        // and 2 clears this value before initialising.
        v->strFormatoDesconocido = QStringLiteral("9");
        v->strBDL = bdl;
        v->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
        v->strMascaraFicDisquete = QStringLiteral("*.*");
        v->strMascaraFicInternet = QStringLiteral("*.349");
        return v;
    }

    bool Inicializar() { return visor->booInicializar(); }

    // A record of the format: its defaults, then the values given by field name.
    QString Registro(const QString& formato, const QMap<QString, QString>& valores = {}) const
    {
        QString registro = visor->GesFicheros->strMAVAC_FTO(formato);
        // QMap walks its keys in sorted order, so BASE_IMP is assigned before EJERCICIO however
        // the caller lists them. A refused value fails the test with its format and field name,
        // but the loop goes on and the record is still returned.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            EXPECT_TRUE(visor->GesFicheros->booFTO_AsignarValor(registro, it.value(), it.key(), QString(), 0, formato))
                << formato.toStdString() << " " << it.key().toStdString();
        return registro;
    }
    QString Declarante(const QString& nif) const
    {
        return Registro(QStringLiteral("1"), {{QStringLiteral("EJERCICIO"), QStringLiteral("2012")},
                                              {QStringLiteral("NIF_DECLARANTE"), nif}});
    }
    QString Operacion(const QString& nif) const
    {
        return Registro(QStringLiteral("2"), {{QStringLiteral("EJERCICIO"), QStringLiteral("2012")},
                                              {QStringLiteral("NIF_OPERADOR"), nif},
                                              {QStringLiteral("BASE_IMP"), QStringLiteral("0000000012345")}});
    }
    QString Rectificacion(const QString& nif) const
    {
        return Registro(QStringLiteral("9"), {{QStringLiteral("EJERCICIO"), QStringLiteral("2012")},
                                              {QStringLiteral("NIF_OPERADOR"), nif},
                                              {QStringLiteral("EJERCICIO_RECT"), QStringLiteral("2011")},
                                              {QStringLiteral("BASE_IMP_RECT"), QStringLiteral("0000000000100")},
                                              {QStringLiteral("BASE_IMP_DECL"), QStringLiteral("0000000000200")}});
    }
    // Shorter than the other records, which shifts what follows: in a CR LF file a signature
    // starting at byte 503 takes 400 + 2 bytes, so the next record starts at 905.
    QString Firma(const QString& nif) const
    {
        return Registro(QStringLiteral("8"), {{QStringLiteral("EJERCICIO"), QStringLiteral("2012")},
                                              {QStringLiteral("NIF_DECLARANTE"), nif}});
    }
    // As the first record of a file it makes the file collective; further down it does not.
    QString Presentador(const QString& nif) const
    {
        return Registro(QStringLiteral("0"), {{QStringLiteral("EJERCICIO"), QStringLiteral("2012")},
                                              {QStringLiteral("NIF_PRESENTADOR"), nif}});
    }

    // A file of the lines joined by the line end, Windows-1252.
    QString Fichero(const QString& nombre, const QStringList& lineas, const QByteArray& fin = "\r\n") const
    {
        QByteArray bytes;
        // The last line gets its line end too, and an empty string gives a bare one: "a" and ""
        // with CR LF make 5 bytes.
        for (const QString& l : lineas)
            bytes += vb::CodePage::ToWindows1252(l) + fin;
        testing_support::WriteBytes(dir.file(nombre), bytes);
        return dir.file(nombre);
    }

    // Declared first so that it is destroyed last, after the viewer whose INI file and database
    // lie in it.
    testing_support::ScratchDir dir;
    testing_support::MessageRecorder cajas;
    QString bdl;
    std::unique_ptr<DKLIB_VISOR_Formularios::clsVisor> visor;
};

} // namespace visor_pruebas

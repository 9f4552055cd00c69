// The screens of the attached documents' header, appealed-act and suspension dialogs in DED12.MDB:
// a binding names a property that its screen edits, a mark is shown in a check box, and a new
// document's exercise and period have defaults, which the dialogs that read only their own fields
// hand to the documents' checks.
#include "dao/Dao.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace reglas_doc_cab {

QString TextoCab(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

struct PropiedadCab {
    QString tag, tipo, valorDefecto;
    qlonglong numero = 0;
};

QStringList FaltasPantallasDocumentos(const QString& fichero)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero, false, true);
    QStringList faltas;
    QHash<QString, PropiedadCab> propiedades; // "OBJETO.CAMPO"
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [TAG], [TIPO], [VAL_DEF], [NUM] FROM "
                                                   "[OBJETOS] ORDER BY [OBJETO], [ORDEN]"),
                                    dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            propiedades.insert(TextoCab(rs->Value(0)) + u'.' + TextoCab(rs->Value(1)),
                               {TextoCab(rs->Value(2)).trimmed().toUpper(), TextoCab(rs->Value(3)),
                                TextoCab(rs->Value(4)), rs->Value(5).toLongLong()});
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT [PANTALLA], [OBJETO], [PROPIEDAD], [CONTROL], [INDICE], "
                                               "[TIPOCONTROL] FROM [INTERFACES_PAN] ORDER BY [PANTALLA], [CONTROL], "
                                               "[INDICE]"),
                                dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString pantalla = TextoCab(rs->Value(0));
        const QString clave = TextoCab(rs->Value(1)) + u'.' + TextoCab(rs->Value(2));
        const QString nombre = QStringLiteral("INTERFACES_PAN %1 %2").arg(pantalla, clave);
        if (!propiedades.contains(clave))
            continue; // the general rules report it
        // A list's columns fill a grid: shown, never edited, so no window holds them as its own.
        if (TextoCab(rs->Value(3)).startsWith(QLatin1String("grd"), Qt::CaseInsensitive))
            continue;
        const PropiedadCab& p = propiedades[clave];
        if (p.tag != pantalla.trimmed().toUpper())
            faltas << QStringLiteral("%1: la propiedad la edita la ventana '%2'").arg(nombre, p.tag);
        const bool marca = p.tipo == QLatin1String("STR") && p.numero == 1 && p.valorDefecto == QLatin1String("N");
        if (marca && TextoCab(rs->Value(5)) != QLatin1String("CHECK"))
            faltas << QStringLiteral("%1: una marca se muestra en una casilla, no en %2")
                          .arg(nombre, TextoCab(rs->Value(5)));
    }
    for (const char* prefijo : {"CONTESTACION.CONT_", "RECTIFICACION.RECT_", "RECURSO.RECU_"})
        for (const char* campo : {"EJERCICIO", "PERIODO"}) {
            const QString clave = QString::fromLatin1(prefijo) + QString::fromLatin1(campo);
            if (!propiedades.contains(clave))
                continue;
            if (propiedades[clave].valorDefecto.trimmed().isEmpty())
                faltas << QStringLiteral("OBJETOS %1: un documento nuevo ha de tener un valor por defecto").arg(clave);
            // Required by the documents' own first checks, only when the document has them: no window's
            // required fields may hold them, or a document without them could not store its header.
            if (!propiedades[clave].tag.isEmpty())
                faltas << QStringLiteral("OBJETOS %1: la piden las validaciones, no la ventana %2")
                              .arg(clave, propiedades[clave].tag);
        }
    return faltas;
}

QString EnviadaCab(const char* nombre)
{
    return QDir(testing_support::ProgramDir()).filePath(QString::fromUtf8(nombre));
}

TEST(PantallasDocumentos, LaBaseDeDefinicionesLasCumple)
{
    const QStringList faltas = FaltasPantallasDocumentos(EnviadaCab("_DA/DED12.MDB"));
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(PantallasDocumentos, SenalanLasFaltasSembradas)
{
    testing_support::ScratchDir dir;
    const QString copia = dir.file(QStringLiteral("DED12.MDB"));
    ASSERT_TRUE(QFile::copy(EnviadaCab("_DA/DED12.MDB"), copia));
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    {
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(copia, false, false);
        for (const char* s :
             {"UPDATE [INTERFACES_PAN] SET [PANTALLA] = 'F_CAB_REC' WHERE [PROPIEDAD] = 'CONT_NUM_REQ'",
              "UPDATE [INTERFACES_PAN] SET [CONTROL] = 'txt', [TIPOCONTROL] = 'CUSTOM_TEXTBOX' WHERE [PROPIEDAD] = "
              "'RECU_AVAL'",
              "UPDATE [OBJETOS] SET [VAL_DEF] = NULL WHERE [CAMPO] = 'RECT_PERIODO'",
              "UPDATE [OBJETOS] SET [TAG] = 'F_IDENTIFICACION' WHERE [CAMPO] = 'RECU_EJERCICIO'"})
            db->Execute(QString::fromUtf8(s));
        db->Close();
    }
    EXPECT_EQ(FaltasPantallasDocumentos(copia),
              (QStringList{"INTERFACES_PAN F_CAB_REC CONTESTACION.CONT_NUM_REQ: la propiedad la edita la ventana "
                           "'F_CAB_REQ'",
                           "INTERFACES_PAN F_SOL_SUSPENSION RECURSO.RECU_AVAL: una marca se muestra en una casilla, no "
                           "en CUSTOM_TEXTBOX",
                           "OBJETOS RECTIFICACION.RECT_PERIODO: un documento nuevo ha de tener un valor por defecto",
                           "OBJETOS RECURSO.RECU_EJERCICIO: la piden las validaciones, no la ventana F_IDENTIFICACION"}));
}

} // namespace reglas_doc_cab

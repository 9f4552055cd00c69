/*
 * Keeps the print options in a keyed collection whose keys are fixed by the constructor; both
 * accessors check the key first, so later calls change values but never the set of keys. Reading
 * and saving the INI file go through those accessors, driven by one table that pairs parameter,
 * INI key and default. Reading treats its entries independently, while saving stops at the first
 * one that fails.
 */
#include "DKLIB_DEZI/PrintParameters.h"

#include "Comun/B_Utilidades_Comun.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_DEZI {

namespace {

const QString kCarpeta = QStringLiteral("($WINDIR)");
const QString kFichero = QStringLiteral("TZK.INI");
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");

// Parameter, INI key and default of the remembered options, in their order.
struct Recordada {
    const char* parametro;
    const char* clave;
    const char* defecto;
};
// Each parametro must also be a key seeded by the constructor, or the accessors show their box for
// it. OPCPDF starts as one blank there but becomes empty after a read that finds no such INI key.
constexpr Recordada kRecordadas[] = {
    {"LOC", "Localidad", ""}, {"INT", "Interesado", "1"},  {"ADM", "Administracion", "1"},
    {"IMP", "Impresora", ""}, {"OPCPDF", "OpcionPDF", ""}, {"ABRIRPDF", "AbrirPDF", ""},
};

} // namespace

PrintParameters::PrintParameters()
{
    const char* const inicial[][2] = {
        {"LOC", ""},   {"FEC", ""},  {"IMP", ""},     {"INT", "1"},    {"ADM", "1"},
        {"FIN", ""},   {"APL", "N"}, {"DEU", "N"},    {"SUS", " "},    {"COM", " "},
        {"PREV", " "}, {"HJS", " "}, {"FICPDF", " "}, {"OPCPDF", " "}, {"ABRIRPDF", " "},
    };
    // Add takes the value first and the key second, the reverse of the pairs above.
    for (const auto& p : inicial)
        m_colParametros.Add(QString::fromLatin1(p[1]), QString::fromLatin1(p[0]));
}

QString PrintParameters::strValorParametro(const QString& p_strParametro) const
{
    if (!m_colParametros.Contains(p_strParametro)) {
        Componente().MsgBox(QStringLiteral("No existe la clave: ") + p_strParametro, vb::vbExclamation,
                            QStringLiteral("Get Parametros"));
        return QString();
    }
    return m_colParametros.ItemText(p_strParametro);
}

void PrintParameters::strValorParametro(const QString& p_strParametro, const QString& p_strValor)
{
    if (!m_colParametros.Contains(p_strParametro)) {
        Componente().MsgBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro +
                                QStringLiteral(" incorrecta"),
                            vb::vbExclamation, QStringLiteral("Let Parametro"));
        return;
    }
    m_colParametros.SetItem(p_strParametro, p_strValor);
}

void PrintParameters::LeerOpcionesINI()
{
    // One trap per entry: a read that raises leaves that parameter with its earlier value and the
    // next is still read.
    for (const Recordada& r : kRecordadas)
        vb::IgnoreErrors([&] {
            strValorParametro(QString::fromLatin1(r.parametro),
                              B_Utilidades_Comun::strLeerINI(kCarpeta, kFichero, kSeccion, QString::fromLatin1(r.clave),
                                                             QString::fromLatin1(r.defecto)));
        });
}

void PrintParameters::GuardarOpcionesINI()
{
    // The first write that fails has shown its box; the others would fail the same way.
    for (const Recordada& r : kRecordadas) {
        // Stays false when the write raises as well as when it reports failure, so either ends the
        // loop.
        bool escrito = false;
        vb::IgnoreErrors([&] {
            escrito = B_Utilidades_Comun::EscribirINI(kCarpeta, kFichero, kSeccion, QString::fromLatin1(r.clave),
                                                      strValorParametro(QString::fromLatin1(r.parametro)));
        });
        if (!escrito)
            return;
    }
}

} // namespace DKLIB_DEZI

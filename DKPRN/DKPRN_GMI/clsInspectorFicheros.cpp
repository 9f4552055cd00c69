/*
 * Counts the records of a text file by the text each line begins with, and tests that count
 * against a limit. A caller sets the expected first type, the blank-line switch and the two lists,
 * then runs booProcesarFichero, which leaves its count in m_lngRegistros. booCalculoGeneral_MarcaH
 * does the whole sequence itself, beginning with Clear, so settings made before it are lost and
 * its own stay behind.
 */
#include "DKPRN_GMI/clsInspectorFicheros.h"

#include "Comun/VUV_FIC.h"
#include "DKPRN_GMI/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"

#include <limits>

namespace DKPRN_GMI {

namespace {

constexpr int32_t kTopeMarcaH = 50000;

// Closes a numbered file when the reading leaves, also after a failure.
class FicheroAbierto {
public:
    explicit FicheroAbierto(int numero) : m_numero(numero) {}
    ~FicheroAbierto()
    {
        // A failure that left a destructor while another was already on its way out would end the
        // program, so it is dropped here.
        vb::IgnoreErrors([&] { vb::Close(m_numero); });
    }
    FicheroAbierto(const FicheroAbierto&) = delete;
    FicheroAbierto& operator=(const FicheroAbierto&) = delete;

private:
    int m_numero;
};

} // namespace

clsInspectorFicheros::clsInspectorFicheros()
{
    Clear();
}

void clsInspectorFicheros::Clear()
{
    m_lngRegistros = 0;
    strPrimerRegistroEsperado.clear();
    booIgnorarRegistrosEnBlanco = false;
    m_colIgnorables.clear();
    m_colExcluyentes.clear();
}

void clsInspectorFicheros::AgregarTipo(QStringList& p_colTipos, const QString& p_strTipo)
{
    // Stored in the form booEsTipoRegistro compares with: " ab " is kept as "AB".
    const QString tipo = vb::Trim(vb::UCase(p_strTipo));
    if (!p_colTipos.contains(tipo))
        p_colTipos << tipo;
}

void clsInspectorFicheros::AgregarTipoRegistroIgnorable(const QString& p_strTipo)
{
    AgregarTipo(m_colIgnorables, p_strTipo);
}

void clsInspectorFicheros::AgregarTipoRegistroExcluyente(const QString& p_strTipo)
{
    AgregarTipo(m_colExcluyentes, p_strTipo);
}

bool clsInspectorFicheros::booEsTipoRegistro(const QString& p_strLinea, const QStringList& p_colTipos)
{
    // Without this test an empty type in the list would match an empty line too; it already
    // matches every other line.
    if (p_strLinea.isEmpty())
        return false;
    for (const QString& tipo : p_colTipos)
        if (p_strLinea.size() >= tipo.size() && vb::Trim(vb::UCase(p_strLinea.left(tipo.size()))) == tipo)
            return true;
    return false;
}

bool clsInspectorFicheros::booProcesarFichero(const QString& p_strFichero, int32_t p_lngMaxRegistros)
{
    return vb::Trap(Componente(), QStringLiteral("booProcesarFichero"), false, [&] {
        if (!VUV_FIC::booExisteFichero(p_strFichero))
            return false;
        const int numero = vb::FreeFile();
        vb::Open(p_strFichero, vb::FileMode::Input, numero);
        const FicheroAbierto cierre(numero);
        // Reset only once the file is open: a missing file leaves the count of the reading before.
        m_lngRegistros = 0;
        bool booParadaPorTipo = false;
        // Compared as given with an upper-cased beginning, so an expected "a" matches no line.
        const QStringList primero{strPrimerRegistroEsperado};
        while (!vb::Eof(numero)) {
            // Upper-casing maps each character alone: the type test upper-cases the few it compares.
            const QString linea = vb::Trim(vb::LineInput(numero));
            if (booIgnorarRegistrosEnBlanco && linea.isEmpty())
                continue;
            // Tested before the ignorable types, so a type in both lists stops the reading.
            if (booEsTipoRegistro(linea, m_colExcluyentes)) {
                booParadaPorTipo = true;
            } else if (!booEsTipoRegistro(linea, m_colIgnorables)) {
                // Counted before the first-record test, so a wrong first record answers False with
                // a count of 1.
                ++m_lngRegistros;
                if (m_lngRegistros == 1 && !strPrimerRegistroEsperado.isEmpty() && !booEsTipoRegistro(linea, primero))
                    booParadaPorTipo = true;
            }
            if (booParadaPorTipo || (p_lngMaxRegistros >= 1 && m_lngRegistros >= p_lngMaxRegistros))
                break;
        }
        return !booParadaPorTipo;
    });
}

bool clsInspectorFicheros::booCalculoGeneral_MarcaH(const QString& p_strFichero, int32_t p_lngTopeRegs)
{
    return vb::Trap(Componente(), QStringLiteral("booCalculoGeneral_MarcaH"), false, [&] {
        Clear();
        const int32_t lngTope = p_lngTopeRegs >= 1 ? p_lngTopeRegs : kTopeMarcaH;
        booIgnorarRegistrosEnBlanco = true;
        strPrimerRegistroEsperado = QStringLiteral("1");
        AgregarTipoRegistroExcluyente(QStringLiteral("0"));
        AgregarTipoRegistroIgnorable(QStringLiteral("6"));
        AgregarTipoRegistroIgnorable(QStringLiteral("8"));
        // The limit + 1 is a 32-bit whole number as well.
        if (lngTope == std::numeric_limits<int32_t>::max())
            vb::Raise(vb::errOverflow);
        // One record past the limit settles the answer: with 50000, the reading stops at 50001 and
        // gives True, while a file of exactly 50000 gives False.
        const bool booLeido = booProcesarFichero(p_strFichero, lngTope + 1);
        return booLeido && m_lngRegistros > lngTope;
    });
}

} // namespace DKPRN_GMI

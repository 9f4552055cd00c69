#include "Inicio/StartupServices.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace DEKOR_2012_Inicio {

namespace {

class InstalacionLocal : public IConfInstalacion {
public:
    explicit InstalacionLocal(QString carpeta) : m_carpeta(std::move(carpeta)) {}

    void AgregarArchivosRed(const QString& p_strRuta, const QString& p_strClave) override
    {
        if (p_strClave == QLatin1String("BD_ESCRITURA"))
            m_bdEscritura = p_strRuta;
    }

    // The user database is the template's copy; a failed copy fails the installation.
    bool booCompletarInstalacion() override
    {
        m_primeraVez =
            VUV_FINI::strLeerValorINI(StrFicheroINI, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"),
                                      QStringLiteral("S")) == QLatin1String("S");
        if (m_bdEscritura.isEmpty() || QFileInfo::exists(win::NativePath(m_bdEscritura)))
            return true;
        return QFile::copy(win::NativePath(VUV_FIC::strComponerRuta(m_carpeta, strBDVacia)),
                           win::NativePath(m_bdEscritura));
    }
    bool booPrimeraVez() const override { return m_primeraVez; }
    bool booPrimerPuesto() const override { return true; }
    QString strCarpetaTrabajo() const override { return m_carpeta; }

private:
    QString m_carpeta;
    QString m_bdEscritura;
    bool m_primeraVez = true;
};

} // namespace

StartupServices& Servicios()
{
    static StartupServices servicios;
    return servicios;
}

void RestablecerServicios()
{
    Servicios() = StartupServices{};
}

std::unique_ptr<IConfInstalacion> CrearInstalacionLocal(const QString& p_strCarpetaPrograma)
{
    return std::make_unique<InstalacionLocal>(p_strCarpetaPrograma);
}

} // namespace DEKOR_2012_Inicio

#include "DKLIB_VAZO/F_COMPRESOR.h"

#include "DKLIB_VAZO/Componente.h"
#include "vb/ErrorTrap.h"
#include "zip/Archive.h"

#include <QFileInfo>

namespace DKLIB_VAZO {

void F_COMPRESOR::AddFile(const QString& p_strFile)
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("AddFile"), vb::vbInformation), [&] {
        const QString ruta = p_strFile.trimmed();
        if (!ruta.isEmpty())
            m_colFiles->Add(ruta);
    });
}

QString F_COMPRESOR::strListaFiles() const
{
    QStringList citadas;
    for (int i = 1; i <= m_colFiles->Count(); ++i)
        citadas << QLatin1Char('"') + m_colFiles->Item(i).toString().trimmed() + QLatin1Char('"');
    return citadas.join(QLatin1Char(' '));
}

bool F_COMPRESOR::booComprimir()
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Comprimir"), vb::vbInformation), false, [&] {
        // Linux paths have case: the file is read from its own path and stored under its base
        // name in capitals, as the queue of paths in capitals stored them.
        QList<zip::Entry> entradas;
        for (int i = 1; i <= m_colFiles->Count(); ++i) {
            QString ruta = m_colFiles->Item(i).toString();
            ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
            entradas.append({ruta, QFileInfo(ruta).fileName().toUpper()});
        }
        return zip::Pack(strArchivoZip, entradas, strPassword);
    });
}

void F_COMPRESOR::Descargar()
{
    m_colFiles = vb::Collection::New();
}

} // namespace DKLIB_VAZO

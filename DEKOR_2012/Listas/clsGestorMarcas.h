#pragma once
// The error marks of operations and rectifications. clsGestorMarcas turns an error code into the
// one-character mark a record gets when it fails validation: "*" for the codes a run names, the
// default mark ("@") for every other. ClsAlmacenarMarcas is a store of marks by row key that the
// list windows own and empty before each load.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Listas {

class clsGestorMarcas {
public:
    QString strMarcaDefecto() const { return m_strMarcaDefecto; }
    void setStrMarcaDefecto(const QString& p_strMarca) { m_strMarcaDefecto = p_strMarca; }

    // Stores the mark of the code; a code that has one keeps it (an information box says why).
    void AgregarMarca(qint32 p_lngCodigoError, const QString& p_strMarca);
    // The code's own mark, else the current default.
    QString strObtenerMarca(const qint32& p_lngError) const;
    // The mark of a record with these errors, in the order of its error list: the mark of the first
    // code whose mark is not "*", else "*".
    QString strMarcaRegistro(const QList<qint32>& p_lngErrores) const;

private:
    static QString strClave(qint32 p_lngCodigo);

    QString m_strMarcaDefecto = QStringLiteral("@");
    vb::Collection m_colMarcas;
};

class ClsAlmacenarMarcas {
public:
    void Vaciar();
    // Stores the mark under the key (compared without regard to case); a stored key keeps its mark.
    void AsignarMarca(const QString& p_strkey, const QString& p_strMarca);
    // True and the stored mark; False and one blank when the key is not stored.
    bool booRecuperarMarca(const QString& p_strkey, QString& p_strMarca) const;

private:
    vb::Collection m_colMarcas;
};

} // namespace DEKOR_2012_Listas

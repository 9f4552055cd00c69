#pragma once
// The rectifications of one declaration on screen: a declarant with its declarations 2013 "1T" and
// 2012 "4T" (sequence 1), counterparties on file, rectifications written by SQL, and the editing
// collection built as the rectifications list builds it (declarant, declaration, rectification).
#include "../../EntradaDatos/EntradaDatosFixture.h"

#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsRectificacion349.h"
#include "dao/Dao.h"
#include "vb/Currency.h"

namespace rectificaciones_tests {

inline const QString kNif = QStringLiteral("B48000002");
inline const QString kNombre = QStringLiteral("CONSERVAS ONDARROA SL");

// A stored rectification of the declaration 2013 "1T": declared FR 40303265045 "SOCIETE" key E of
// 2012 "4T" with base 100, corrected to base 150 unless said otherwise.
struct Rect {
    const char* paisD = "FR";
    const char* nifD = "40303265045";
    const char* claveD = "E";
    int ejercicio = 2012;
    const char* periodo = "4T";
    const char* nomD = "SOCIETE";
    const char* baseD = "100";
    const char* paisR = "FR";
    const char* nifR = "40303265045";
    const char* claveR = "E";
    const char* nomR = "SOCIETE";
    const char* baseR = "150";
    const char* marca = "";
};

class RectificacionesFixture : public entrada_tests::EntradaDatosFixture {
protected:
    void SetUp() override
    {
        EntradaDatosFixture::SetUp();
        if (HasFatalFailure())
            return;
        DeclaranteConDeclaraciones(kNif, kNombre, {{2013, "1T"}, {2012, "4T"}});
    }

    void Operador(const char* pais, const char* nif, const char* nombre, const QString& declarante = kNif)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES (?, ?, ?, ?)"),
                 {declarante, QString::fromUtf8(pais), QString::fromUtf8(nif), QString::fromUtf8(nombre)});
    }
    void Guardar(const Rect& r, int ejercicioDecl = 2013, const char* periodoDecl = "1T")
    {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [BASE_DECL], "
                                "[COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT], [MARCA]) VALUES (?, ?, "
                                "?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {kNif, ejercicioDecl, t(periodoDecl), t(r.paisD), t(r.nifD), t(r.claveD), r.ejercicio, t(r.periodo),
                  t(r.nomD), t(r.baseD).toDouble(), t(r.paisR), t(r.nifR), t(r.claveR), t(r.nomR),
                  t(r.baseR).toDouble(), t(r.marca)});
    }
    // The declarant and the declaration as the declaration form holds them.
    vb::CollectionPtr Declaracion(int ejercicio = 2013, const char* periodo = "1T")
    {
        auto datos = vb::Collection::New();
        EXPECT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclarante(*datos, kNif));
        EXPECT_TRUE(DEKOR_2012_Datos::clsDeclaracion().booObtenerDeclaracion(*datos, ejercicio,
                                                                             QString::fromLatin1(periodo), 1,
                                                                             QStringLiteral("C")));
        return datos;
    }
    // The editing collection of the rectification of that key (a new one with the keys empty).
    vb::CollectionPtr Edicion(const vb::CollectionPtr& declaracion, const char* pais = "", const char* nif = "",
                              const char* clave = "", int ejercicio = 0, const char* periodo = "")
    {
        auto datos = vb::Collection::New();
        datos->Add(declaracion->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        datos->Add(declaracion->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        EXPECT_TRUE(DEKOR_2012_Datos::clsRectificacion349().booObtenerRectificacion(
            *datos, QString::fromUtf8(pais), QString::fromUtf8(nif), QString::fromUtf8(clave), ejercicio,
            QString::fromLatin1(periodo), QStringLiteral("C")));
        return datos;
    }
    // The rows of the query, each as its values joined by "|".
    QStringList Consulta(const QString& sql)
    {
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs->Fields().size(); ++i) {
                const QVariant v = rs->Value(i);
                valores << (v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>().ToPlainText()
                                                                                : v.toString());
            }
            filas << valores.join(u'|');
        }
        return filas;
    }
    QStringList Rectificaciones()
    {
        return Consulta(QStringLiteral(
            "SELECT [COD_PAIS_D], [NIF_COM_D], [NOMBRE_D], [CLAVE_D], [EJERCICIO], [PERIODO], [BASE_DECL], "
            "[COD_PAIS_R], [NIF_COM_R], [NOMBRE_R], [CLAVE_R], [BASE_RECT], [T_RECTIFICACION] FROM [RECTIFICACIONES] "
            "ORDER BY [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO]"));
    }
    QStringList Operadores()
    {
        return Consulta(QStringLiteral("SELECT [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [COD_PAIS], [NIF]"));
    }

};

} // namespace rectificaciones_tests

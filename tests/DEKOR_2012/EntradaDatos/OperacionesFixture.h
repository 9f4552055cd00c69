#pragma once
// The globals with the screen manager and a declarant with its declaration 2013 "1T" (sequence 1) in
// a fresh user database, the records of that declaration as the declaration form hands them on, and
// the operations and counterparties written directly.
#include "EntradaDatosFixture.h"

#include "dao/Dao.h"
#include "vb/Currency.h"
#include "support/Keys.h"

namespace entrada_tests {

class OperacionesFixture : public EntradaDatosFixture {
protected:
    static inline const QString kNif = QStringLiteral("B48000002");

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EntradaDatosFixture::SetUp());
        DeclaranteConDeclaraciones(kNif, QStringLiteral("CONSERVAS ONDARROA SL"), {{2013, "1T"}});
    }

    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }
    // The declarant and the declaration records, as the declaration form keeps them.
    vb::CollectionPtr Datos(const char* periodo = "PRIMER TRIMESTRE")
    {
        auto datos = vb::Collection::New();
        datos->Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}, {"NOM", QStringLiteral("CONSERVAS ONDARROA SL")}})),
                   QStringLiteral("DECLARANTE"));
        datos->Add(vb::ToVariant(Instancia("DECLARACION", {{"EJERCICIO", qint32(2013)},
                                                           {"COD_PERIODO", QStringLiteral("1T")},
                                                           {"PERIODO", QString::fromUtf8(periodo)},
                                                           {"SECUENCIA", qint32(1)}})),
                   QStringLiteral("DECLARACION"));
        return datos;
    }
    // An operation of the declaration, with its mark.
    void Operacion(const char* pais, const char* nif, const char* clave, const char* nombre, double base,
                   const QVariant& marca = QVariant())
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP], [MARCA]) "
                                "VALUES (?, 2013, '1T', 1, ?, ?, ?, ?, ?, ?)"),
                 {kNif, QString::fromUtf8(pais), QString::fromUtf8(nif), QString::fromUtf8(clave),
                  QString::fromUtf8(nombre), base, marca});
    }
    // A counterparty stored for a declarant.
    void Operador(const char* pais, const char* nif, const char* nombre, const QString& declarante = kNif)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES (?, ?, ?, ?)"),
                 {declarante, QString::fromUtf8(pais), QString::fromUtf8(nif), QString::fromUtf8(nombre)});
    }
    // The rows of a query, each as its values joined by "|" (amounts in plain text).
    QStringList Filas(const QString& sql)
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
    QStringList Operaciones()
    {
        return Filas(QStringLiteral("SELECT [COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP], [MARCA] "
                                    "FROM [OPERACIONES] ORDER BY [COD_PAIS], [NIF_COM], [CLAVE]"));
    }
    QStringList Operadores()
    {
        return Filas(QStringLiteral("SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] "
                                    "ORDER BY [NIF_DECL], [COD_PAIS], [NIF]"));
    }
    // Empties a box as the user does: all selected, then Delete.
    static void Borrar(DEKOR_2012_EntradaDatos::DataEntryForm& f, int i)
    {
        Linea(f, i)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Linea(f, i)->selectAll();
        testing_support::KeyClick(Linea(f, i), Qt::Key_Delete);
        QApplication::processEvents();
    }
    // Clicks a button of any form with the mouse.
    static void Clic(forms::Form& f, const char* boton, int i)
    {
        auto& b = f.CtlAs<forms::CommandButton>(QString::fromUtf8(boton), i);
        QTest::mouseClick(b.Button(), Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString Etiqueta(forms::Form& f, const char* nombre, int i)
    {
        return f.CtlAs<forms::Label>(QString::fromUtf8(nombre), i).Caption();
    }
};

} // namespace entrada_tests

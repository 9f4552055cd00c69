#pragma once
// A list grid set up as the host forms set one up, for the grid controller's tests and benchmark:
//   - the item object CLIENTE (CODIGO whole number, NOMBRE text, PAIS text, IMPORTE amount, in that
//     order) defined in a scratch reference database;
//   - the connection LISTA_CLIENTES on the user table CLIENTES, whose columns are named like the
//     properties, so that their (alphabetical) order is not the properties' order;
//   - the screen interface CLIENTE binding the properties in their order, IMPORTE with a format that
//     groups thousands and shows 2 decimals;
//   - a form with the flex grid grdLista (one fixed row, no fixed columns, a column per property)
//     and the buttons Cmd(1) and Cmd(2).
// Header only: the includer links DKLIB_GPAN.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "dao/Dao.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "support/Databases.h"
#include "support/TestEnv.h"
#include "vb/Currency.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace testing_support {

// One row of CLIENTES; the amount as a decimal text ("1234.5").
struct ClienteRow {
    int codigo;
    QString nombre;
    QString pais;
    QString importe;
};

class GridControllerFixture {
public:
    GridControllerFixture()
        : objetos(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB()), form(QStringLiteral("F_LISTA_CLIENTES"))
    {
        grid = form.Add<forms::FlexGrid>(QStringLiteral("grdLista"));
        grid->SetCols(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->Move(0, 0, 9000, 3000);
        cmd1 = form.Add<forms::CommandButton>(QStringLiteral("Cmd"), 1);
        cmd2 = form.Add<forms::CommandButton>(QStringLiteral("Cmd"), 2);
        cmd1->SetCaption(QStringLiteral("Uno"));
        cmd2->SetCaption(QStringLiteral("Dos"));
        cmd1->Move(120, 3120, 1215, 375);
        cmd2->Move(1455, 3120, 1215, 375);
        m_ready = Build();
    }
    ~GridControllerFixture() { usuario.CerrarBD(); }

    bool Ready() const { return m_ready; }

    // Adds rows to CLIENTES in one transaction.
    void AddRows(const QList<ClienteRow>& rows)
    {
        usuario.Dtb->BeginTrans();
        for (const ClienteRow& r : rows) {
            vb::Currency importe;
            vb::Currency::FromText(r.importe, importe);
            usuario.Dtb->Execute(QStringLiteral("INSERT INTO [CLIENTES] ([CODIGO], [NOMBRE], [PAIS], [IMPORTE]) "
                                                "VALUES (?, ?, ?, ?)"),
                                 {r.codigo, r.nombre, r.pais, QVariant::fromValue(importe)});
        }
        usuario.Dtb->CommitTrans();
    }
    // Rows 1 to n: CODIGO i, NOMBRE "CLIENTE i", PAIS "FR", IMPORTE i.
    void AddNumberedRows(int n)
    {
        QList<ClienteRow> rows;
        rows.reserve(n);
        for (int i = 1; i <= n; ++i)
            rows.append({i, QStringLiteral("CLIENTE %1").arg(i), QStringLiteral("FR"), QString::number(i)});
        AddRows(rows);
    }

    // The cells of a grid row joined by "|".
    QString GridRow(int row) const
    {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(row, c);
        return cells.join(QLatin1Char('|'));
    }

    DKDOC_GOBJ::clsgestorObjetos objetos;
    DKLIB_GSQL::clsGestorConexSQL conexiones;
    DKLIB_GPAN::clsGestorPantallas pantallas;
    DKLIB_GBD::clsInterfazAlmacDAO36 usuario;
    forms::Form form;
    forms::FlexGrid* grid = nullptr;
    forms::CommandButton* cmd1 = nullptr;
    forms::CommandButton* cmd2 = nullptr;
    ScratchDir dir;

private:
    static QStringList Schema(const char* table)
    {
        QFile f(QDir(SourceDir()).filePath(QStringLiteral("BaseDatos/Metadatos/%1.sql").arg(QString::fromUtf8(table))));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--")))
                lines << l;
        QStringList statements;
        for (const QString& s : lines.join(QLatin1Char('\n')).split(QLatin1Char(';')))
            if (!s.trimmed().isEmpty())
                statements << s.trimmed();
        return statements;
    }

    bool Build()
    {
        QStringList ref;
        for (const char* t :
             {"OBJETOS", "INTERFACES_BAS", "INTERFACES_PAN", "DEFINICIONES_PAN", "INTERFACES_PAN_FORMATOS"})
            ref << Schema(t);
        ref << QStringLiteral("INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [DES_CAS], [DES_EUS], [TIPO], "
                              "[NUM], [DECIMALES], [VAL_DEF]) VALUES "
                              "('CLIENTE', 1, 'CODIGO', 'Código', 'Kodea', 'LNG', 5, 0, '0'), "
                              "('CLIENTE', 2, 'NOMBRE', 'Nombre', 'Izena', 'STR', 20, 0, ''), "
                              "('CLIENTE', 3, 'PAIS', 'País', 'Herrialdea', 'STR', 2, 0, ''), "
                              "('CLIENTE', 4, 'IMPORTE', 'Importe', 'Zenbatekoa', 'CUR', 12, 2, '0')")
            << QStringLiteral("INSERT INTO [INTERFACES_BAS] VALUES "
                              "('LISTA_CLIENTES', 'CLIENTES', 'CODIGO', 'S', 'CLIENTE', 'CODIGO', 'NUM'), "
                              "('LISTA_CLIENTES', 'CLIENTES', 'NOMBRE', 'N', 'CLIENTE', 'NOMBRE', 'TXT'), "
                              "('LISTA_CLIENTES', 'CLIENTES', 'PAIS', 'N', 'CLIENTE', 'PAIS', 'TXT'), "
                              "('LISTA_CLIENTES', 'CLIENTES', 'IMPORTE', 'N', 'CLIENTE', 'IMPORTE', 'NUM')")
            << QStringLiteral("INSERT INTO [INTERFACES_PAN_FORMATOS] ([FORMATO], [FORMATO_GENERICO], "
                              "[SEPARADORES_MILES], [LONGITUD], [DECIMALES]) VALUES ('IMPORTE', 'IMPORTE', 'S', 0, 2)")
            << QStringLiteral("INSERT INTO [INTERFACES_PAN] VALUES "
                              "('CLIENTE', 'CLIENTE', 'CODIGO', 'grdLista', 1, 'TEXTBOX', '', ''), "
                              "('CLIENTE', 'CLIENTE', 'NOMBRE', 'grdLista', 2, 'TEXTBOX', '', ''), "
                              "('CLIENTE', 'CLIENTE', 'PAIS', 'grdLista', 3, 'TEXTBOX', '', ''), "
                              "('CLIENTE', 'CLIENTE', 'IMPORTE', 'grdLista', 4, 'TEXTBOX', 'IMPORTE', '')");
        const QString refPath = CreateScratchDatabase(dir, QStringLiteral("REF.MDB"), ref);
        {
            dao::DBEngine engine;
            dao::DatabasePtr db = engine.OpenDatabase(refPath, false, true);
            const bool loaded = objetos.booCargarGestorObjetos(db, QStringLiteral("OBJETOS"));
            db->Close();
            if (!loaded)
                return false;
        }
        DKLIB_GBD::clsInterfazAlmacDAO36 lectura;
        if (!lectura.booConectar(refPath, false, true, 2013))
            return false;
        const bool ok = conexiones.booCargarConexiones(lectura) && pantallas.booCargarGestorPantallas(lectura, 2013);
        lectura.CerrarBD();
        if (!ok)
            return false;
        const QString userPath = CreateScratchDatabase(
            dir, QStringLiteral("USUARIO.MDB"),
            {QStringLiteral("CREATE TABLE [CLIENTES] ([CODIGO] LONG NOT NULL PRIMARY KEY, [NOMBRE] TEXT(20), "
                            "[PAIS] TEXT(2), [IMPORTE] CURRENCY)")});
        return usuario.booConectar(userPath, false, false, 2013);
    }

    bool m_ready = false;
};

} // namespace testing_support

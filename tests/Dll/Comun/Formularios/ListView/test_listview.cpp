// The list view wrapper: columns visible and hidden, rows from values, number detection, keys,
// sorting marks, selection and the row that follows a deletion; the older form's differences.
#include "ListaPrueba.h"

using Comun_Formularios::clsListView;

namespace {
using ListView = ListaPrueba;
} // namespace

TEST_F(ListView, AHiddenColumnTakesItsValueAndShowsNothing)
{
    // Asking for the count before a control is connected must give 0 quietly, as callers may do so
    // early.
    EXPECT_EQ(lista.lngElementos(), 0); // before Conectar, without a box
    lista.Conectar(*lvw);
    EXPECT_TRUE(lista.booAgregarColumna(QStringLiteral("Id"), -1, -1, false));
    EXPECT_TRUE(lista.booAgregarColumna(QStringLiteral("Nombre")));
    // Values match the columns in the order they were added, hidden ones included. The "7" is used
    // up by Id, and "Ana" becomes the text of the row.
    EXPECT_TRUE(lista.booAgregarFila(Fila({QStringLiteral("7"), QStringLiteral("Ana")})));
    const auto& columnas = *lista.colColumnas();
    ASSERT_EQ(columnas.Count(), 2);
    // Keys number the columns from 0 and count the hidden ones, so the first visible column is K_1
    // in the wrapper and in the control alike. A key therefore isn't the same as a position in the
    // control.
    EXPECT_EQ(columnas.KeyAt(1), QStringLiteral("K_0"));
    EXPECT_EQ(columnas.KeyAt(2), QStringLiteral("K_1"));
    EXPECT_FALSE(columnas.ItemCollection(QStringLiteral("K_0"))->Item(QStringLiteral("VISIBLE")).toBool());
    EXPECT_EQ(columnas.ItemCollection(QStringLiteral("K_1"))->ItemText(QStringLiteral("TITULO")),
              QStringLiteral("Nombre"));
    EXPECT_EQ(lvw->Columns().Count(), 1);
    EXPECT_EQ(lvw->Columns().Item(1)->Key(), QStringLiteral("K_1"));
    const forms::ListItem* fila = lvw->Items().Item(1);
    EXPECT_EQ(fila->Text(), QStringLiteral("Ana"));
    // The first visible column is the row's own text, so a single visible column leaves no
    // subitems.
    EXPECT_EQ(fila->SubItemCount(), 0);
    EXPECT_FALSE(fila->Selected());

    // Conectar's settings and the default layout file.
    EXPECT_TRUE(lvw->GridLines());
    EXPECT_FALSE(lvw->HideSelection());
    EXPECT_TRUE(lvw->FullRowSelect());
    EXPECT_EQ(lvw->LabelEdit(), forms::lvwManual);
    EXPECT_FALSE(lvw->MultiSelect());
    // With no file set, the layout file takes its name from the control.
    EXPECT_TRUE(lista.strFicheroConfiguracion.endsWith(QStringLiteral("/lvwDatos.INI")));
}

TEST_F(ListView, ValuesEmptyAndNumericAreShownAsTheRowsExpect)
{
    lista.Conectar(*lvw);
    lista.booAgregarColumna(QStringLiteral("Texto"));
    lista.booAgregarColumna(QStringLiteral("Valor"));
    // Numbers get thousands points and two decimals, so "-1234567,891" loses its last digit. "0",
    // "0,00" and "0,5" stay as they were given. "12abc" isn't a number and passes unchanged, and
    // an empty value is shown as one space.
    const std::pair<const char*, const char*> casos[] = {{"1234,5", "1.234,50"},
                                                         {"12", "12,00"},
                                                         {"-1234567,891", "-1.234.567,89"},
                                                         {"0", "0"},
                                                         {"0,00", "0,00"},
                                                         {"0,5", "0,5"},
                                                         {"12abc", "12abc"},
                                                         {"", " "}};
    for (const auto& [valor, mostrado] : casos) {
        // Clear removes the rows but keeps the columns, so they don't have to be added again for
        // each case.
        lista.Clear();
        ASSERT_TRUE(lista.booAgregarFila(Fila({QStringLiteral("x"), QString::fromUtf8(valor)}), QString(), QString(),
                                         false, QString(), true));
        EXPECT_EQ(lvw->Items().Item(1)->SubItems(1), QString::fromUtf8(mostrado)) << valor;
    }
    lista.Clear();
    // Number detection is off unless asked for, so "1234,5" stays as it is. The space for an empty
    // value applies all the same, in the first column too.
    lista.booAgregarFila(Fila({QString(), QStringLiteral("1234,5")}));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral(" ")});
    EXPECT_EQ(lvw->Items().Item(1)->SubItems(1), QStringLiteral("1234,5")); // detection off
}

TEST_F(ListView, TheFirstVisibleColumnIsLeftAlignedWhateverIsAsked)
{
    lista.Conectar(*lvw);
    lista.booAgregarColumna(QStringLiteral("Oculta"), -1, forms::lvwColumnRight, false);
    // The hidden column before it doesn't count: A is the first one shown, so it is left-aligned
    // although right was asked for. B keeps its right alignment.
    lista.booAgregarColumna(QStringLiteral("A"), 1500, forms::lvwColumnRight, true, 0, QStringLiteral("12"));
    lista.booAgregarColumna(QStringLiteral("B"), -1, forms::lvwColumnRight);
    EXPECT_EQ(lvw->Columns().Item(1)->Alignment(), forms::lvwColumnLeft);
    EXPECT_EQ(lvw->Columns().Item(2)->Alignment(), forms::lvwColumnRight);
    EXPECT_EQ(lvw->Columns().Item(1)->Width(), 1500);
    EXPECT_EQ(lvw->Columns().Item(1)->Tag(), QStringLiteral("12"));
    // The position counts visible columns, so 2 is B. Three columns were added but only two are
    // shown, so position 3 doesn't exist and gives a box.
    lista.AlineacionColumna(2, forms::lvwColumnCenter);
    EXPECT_EQ(lvw->Columns().Item(2)->Alignment(), forms::lvwColumnCenter);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Alineacion Columna"));
    lista.AlineacionColumna(3, forms::lvwColumnCenter);
    cajas.VerifyAllShown();
}

TEST_F(ListView, ARepeatedKeyOrAValueWithoutColumnFailsAfterItsBoxes)
{
    lista.Conectar(*lvw);
    lista.booAgregarColumna(QStringLiteral("A"));
    lista.booAgregarColumna(QStringLiteral("B"));
    EXPECT_TRUE(lista.booAgregarFila(Fila({QStringLiteral("uno"), QStringLiteral("1")}), QStringLiteral("k1")));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Fila"));
    // Row keys ignore case, so "K1" repeats "k1". The call shows one box and returns false, and no
    // row is added.
    EXPECT_FALSE(lista.booAgregarFila(Fila({QStringLiteral("otro"), QStringLiteral("2")}), QStringLiteral("K1")));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("uno")});
    // Rows without a key can repeat.
    EXPECT_TRUE(lista.booAgregarFila(Fila({QStringLiteral("x")})));
    EXPECT_TRUE(lista.booAgregarFila(Fila({QStringLiteral("x")})));
    EXPECT_EQ(lista.lngElementos(), 3);

    cajas.Clear();
    // The next row shows more than one box. They are counted afterwards instead of being expected
    // one by one, which is why the recorder is cleared first.
    cajas.AllowAny();
    // Four values for two columns: the third has nowhere to go. One box comes from that and the
    // last is titled "Agregar Fila".
    EXPECT_FALSE(lista.booAgregarFila(
        Fila({QStringLiteral("y"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})));
    EXPECT_EQ(cajas.Count(), 2);
    EXPECT_EQ(cajas.Last().title, QStringLiteral("Agregar Fila"));
    // Unlike the repeated key, this failure comes after the row was added: it stays as the fourth
    // row, with the one subitem that had a column.
    EXPECT_EQ(lvw->Items().Item(4)->SubItemCount(), 1);
}

TEST_F(ListView, ABoldRowHasBoldCellsAndItsColourWhenGiven)
{
    lista.Conectar(*lvw);
    lista.booAgregarColumna(QStringLiteral("A"));
    lista.booAgregarColumna(QStringLiteral("B"));
    // Reads the control's usual text colour from a row added directly to it, so the test doesn't
    // depend on a fixed number. The row is cleared before the real ones go in.
    const qint64 normal = lvw->Items().Add(-1, QString(), QStringLiteral("tmp"))->ForeColor();
    lista.Clear();
    lista.booAgregarFila(Fila({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("n"), QString(), true,
                         QStringLiteral("etiqueta"), false, 255);
    // A plain row after the bold one shows that neither bold nor colour carries over.
    lista.booAgregarFila(Fila({QStringLiteral("c"), QStringLiteral("d")}));
    const forms::ListItem* negrita = lvw->Items().Item(1);
    EXPECT_TRUE(negrita->Bold());
    EXPECT_TRUE(negrita->SubItem(1)->Bold());
    EXPECT_EQ(negrita->ForeColor(), 255);
    EXPECT_EQ(negrita->SubItem(1)->ForeColor(), 255);
    EXPECT_EQ(negrita->Tag(), QStringLiteral("etiqueta"));
    EXPECT_FALSE(lvw->Items().Item(2)->Bold());
    EXPECT_EQ(lvw->Items().Item(2)->ForeColor(), normal);
}

TEST_F(ListView, SortingMarksTheSortColumnAndAClickFlipsTheOrder)
{
    // Nombres numbers the amounts in the order of adding: Carla 1, Ana 2, Berta 3. Sorting by
    // Importe therefore gives a different order from sorting by name, and each can be told apart.
    Nombres(lista, {QStringLiteral("Carla"), QStringLiteral("Ana"), QStringLiteral("Berta")});
    lista.OrdenarPorColumna(1);
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre +"), QStringLiteral("Importe")}));
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Berta"), QStringLiteral("Carla")}));
    // The mark moves with the sort: Nombre goes back to its bare title before Importe gets the
    // plus sign.
    lista.OrdenarPorColumna(2);
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre"), QStringLiteral("Importe +")}));
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Carla"), QStringLiteral("Ana"), QStringLiteral("Berta")}));
    lista.OrdenarPorColumna(2, true);
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre"), QStringLiteral("Importe -")}));
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Berta"), QStringLiteral("Ana"), QStringLiteral("Carla")}));
    // Emitting the signal stands for a user's click. On the column already sorted it flips the
    // order, here from descending to ascending, and the next click flips it back.
    emit lvw->ColumnClick(lvw->Columns().Item(2));
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre"), QStringLiteral("Importe +")}));
    emit lvw->ColumnClick(lvw->Columns().Item(2));
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre"), QStringLiteral("Importe -")}));
    // A click on another column changes the column but keeps the current order, so the minus sign
    // passes from Importe to Nombre.
    emit lvw->ColumnClick(lvw->Columns().Item(1));
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre -"), QStringLiteral("Importe")}));

    // Sorting off: the sort column changes, the titles do not.
    lista.booPermitirOrdenar(false);
    lista.OrdenarPorColumna(2);
    EXPECT_EQ(lvw->SortKey(), 1);
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre -"), QStringLiteral("Importe")}));
}

TEST_F(ListView, TheRowToSelectAfterADeletion)
{
    Nombres(lista,
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
    EXPECT_EQ(lista.lngSigSel_AlBorrar(), 0); // no current row
    // The row after the current one takes its place; the last row has none after it, so the one
    // before is chosen. The positions are those before the deletion.
    const std::pair<int, int> casos[] = {{1, 2}, {3, 4}, {5, 4}};
    for (const auto& [actual, siguiente] : casos) {
        lista.SeleccionarFila(actual);
        EXPECT_EQ(lista.lngSigSel_AlBorrar(), siguiente) << actual;
        // The keys are K plus the name, so position 2 gives 'A' + 2 - 1 = 'B', that is "KB".
        EXPECT_EQ(lista.strSigKey_AlBorrar(), QStringLiteral("K") + QChar(u'A' + siguiente - 1)) << actual;
    }
    lista.Clear();
    // With a single row nothing remains to select, so the position is 0 and the key empty.
    lista.booAgregarFila(Fila({QStringLiteral("solo")}), QStringLiteral("S"));
    lista.SeleccionarFila(1);
    EXPECT_EQ(lista.lngSigSel_AlBorrar(), 0);
    EXPECT_EQ(lista.strSigKey_AlBorrar(), QString());
}

TEST_F(ListView, SelectionByPositionKeyAndAllAppendsToTheCallersCollection)
{
    Nombres(lista, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The key is found in spite of the spaces around it and its lower case.
    lista.SeleccionarFilaPorKey(QStringLiteral(" kb "));
    EXPECT_EQ(lista.strKeyElementoSeleccionado(), QStringLiteral("KB"));
    EXPECT_EQ(lista.lngElementoSeleccionado(), 2);
    // Row 2 stays selected when row 3 is chosen, so both are returned.
    lista.SeleccionarFila(3);
    lista.SeleccionarFila(9); // no such row: nothing changes
    vb::Collection elegidas;
    elegidas.Add(QStringLiteral("previa"));
    EXPECT_TRUE(lista.booElementosSeleccionados(elegidas));
    // The caller's "previa" is kept in first place and the two positions are added after it. The
    // collection isn't emptied first.
    ASSERT_EQ(elegidas.Count(), 3);
    EXPECT_EQ(elegidas.Item(2).toInt(), 2);
    EXPECT_EQ(elegidas.Item(3).toInt(), 3);

    lvw->Items().Item(1)->SetChecked(true);
    vb::Collection marcadas;
    EXPECT_TRUE(lista.booElementosCheckeados(marcadas));
    EXPECT_EQ(marcadas.Count(), 1);

    // All selection is removed, so the next two calls show their own effect.
    for (forms::ListItem* f : lvw->Items().All())
        f->SetSelected(false);
    // With false, a key that isn't found selects nothing. With true, the first row is selected
    // when no key matches.
    lista.SeleccionarFilaPorKey(QStringLiteral("nadie"), false);
    EXPECT_EQ(lista.lngElementoSeleccionado(), 0);
    lista.SeleccionarFilaPorKey(QString(), true);
    EXPECT_EQ(lista.lngElementoSeleccionado(), 1);
    lista.SeleccionarTodos();
    vb::Collection todas;
    lista.booElementosSeleccionados(todas);
    EXPECT_EQ(todas.Count(), 3);
    lista.Clear();
    // The fallback to the first row must also cope with an empty list, where there is no row to
    // select.
    lista.SeleccionarFilaPorKey(QString(), true);
    EXPECT_EQ(lista.lngElementos(), 0);
    EXPECT_EQ(Titulos().size(), 2);
}

TEST_F(ListView, TheOlderFormMultiSelectsAndShowsABoldRowsOwnTextInDarkBlue)
{
    clsListView antigua(clsListView::Forma::Anterior);
    antigua.Conectar(*lvw, true, false, false);
    // A plain Conectar of the newer form leaves multiple selection off.
    EXPECT_TRUE(lvw->MultiSelect());
    antigua.booAgregarColumna(QStringLiteral("A"), -1, -1, true, 0, QStringLiteral("20"));
    antigua.booAgregarColumna(QStringLiteral("B"));
    // The older form drops the print width: "20" was given but the tag stays empty.
    EXPECT_EQ(lvw->Columns().Item(1)->Tag(), QString());
    EXPECT_TRUE(
        antigua.booAgregarFila(Fila({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("k"), -1, true));
    const forms::ListItem* fila = lvw->Items().Item(1);
    EXPECT_TRUE(fila->Bold());
    // 8388608 is 0x800000, which as a form colour has blue at 128 and no red or green. Bold and
    // colour apply to the row's own text here, while in the newer form they cover the subitems as
    // well.
    EXPECT_EQ(fila->ForeColor(), 8388608);
    EXPECT_FALSE(fila->SubItem(1)->Bold());
    EXPECT_NE(fila->SubItem(1)->ForeColor(), 8388608);
    EXPECT_EQ(fila->SubItems(1), QStringLiteral("b"));
}

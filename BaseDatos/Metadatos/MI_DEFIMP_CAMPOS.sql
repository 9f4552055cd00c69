-- The fields of each page, drawn in ORDEN. TIPO: TEXTO (the value of print counter CONTADOR), MARCA
-- (the value when not blank), LITERAL (LITERAL_CAS or LITERAL_EUS in the job's language), IMAGEN (the
-- picture whose file is the value, unscaled at 300 pixels an inch), LINEA (from X, Y to X + ANCHO,
-- Y + ALTO), RECUADRO. Geometry in tenths of a millimetre from the paper's top-left corner; TAMANO
-- the font's points (of a line: its thickness in points); NEGRITA "S" bold; ALINEACION I, C or D;
-- LONGITUD the characters printed at most (0: all). The field repeats REPETIR_X times across and
-- REPETIR_Y times down, PASO_X and PASO_Y apart. A field of a list names it in ID_LISTA (empty
-- outside lists): TIPO DETALLE is the list's text, one row of LONGITUD characters under the other,
-- PASO_Y apart; any other field of a list is one of its totals.
CREATE TABLE [MI_DEFIMP_CAMPOS] (
    [DOCUMENTO] TEXT(20) NOT NULL,
    [PAGINA] TEXT(20) NOT NULL,
    [ORDEN] LONG NOT NULL,
    [TIPO] TEXT(10),
    [CONTADOR] LONG,
    [X] LONG,
    [Y] LONG,
    [ANCHO] LONG,
    [ALTO] LONG,
    [FUENTE] TEXT(50),
    [TAMANO] DOUBLE,
    [NEGRITA] TEXT(1),
    [ALINEACION] TEXT(1),
    [LONGITUD] LONG,
    [LITERAL_CAS] TEXT(255),
    [LITERAL_EUS] TEXT(255),
    [REPETIR_X] LONG,
    [REPETIR_Y] LONG,
    [PASO_X] LONG,
    [PASO_Y] LONG,
    [ID_LISTA] TEXT(50),
    CONSTRAINT [PK_MI_DEFIMP_CAMPOS] PRIMARY KEY ([DOCUMENTO], [PAGINA], [ORDEN])
);

-- The entries of the declarations list's filters, by TIPO: the exercises ("EJERCICIO"), the periods
-- with their Spanish and Basque texts ("PER_CAS", "PER_EUS"; ORDEN 1 to 4 the quarters, 5 to 16 the
-- months, 17 the year) and the declaration-type codes ("TIPO_DEC"), each in the order ORDEN gives.
CREATE TABLE [DECLARACION_COMBOS] (
    [TIPO] TEXT(20) NOT NULL,
    [VALOR] TEXT(50),
    [ORDEN] LONG NOT NULL,
    CONSTRAINT [PK_DECLARACION_COMBOS] PRIMARY KEY ([TIPO], [ORDEN])
);

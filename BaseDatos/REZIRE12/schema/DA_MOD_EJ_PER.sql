-- The models of the attached documents, the exercises of each and the kinds of period of each
-- exercise: "A" annual, "T" quarterly, "M" monthly.
CREATE TABLE [DA_MOD_EJ_PER] (
    [MODELO] TEXT(3) NOT NULL,
    [EJERCICIO] LONG NOT NULL,
    [TIPO_PERIODO] TEXT(1) NOT NULL,
    CONSTRAINT [PK_DA_MOD_EJ_PER] PRIMARY KEY ([MODELO], [EJERCICIO], [TIPO_PERIODO])
);

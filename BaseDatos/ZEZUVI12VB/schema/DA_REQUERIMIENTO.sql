-- The requirement responses of the attached documents, one row per document number; the contributor
-- and the representative are rows of DA_PERSONAS by their NIF. PERIODO is the period's ORDEN.
CREATE TABLE [DA_REQUERIMIENTO] (
    [SECUENCIA] LONG NOT NULL PRIMARY KEY,
    [MODELO] TEXT(3),
    [EJERCICIO] LONG,
    [PERIODO] LONG,
    [PER_DES] TEXT(50),
    [CONC_IMP] TEXT(100),
    [ORGANO] TEXT(100),
    [NUM_REQ] TEXT(20),
    [CON_NIF] TEXT(9),
    [REP_NIF] TEXT(9),
    [ALEGACION] MEMO,
    [DOCUMENTACION] MEMO
);

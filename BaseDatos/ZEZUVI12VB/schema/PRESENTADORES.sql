-- The presenter's role row, found by its kind (TIPO "PRESENTADOR"); NIF and NIF_REPR name persons.
CREATE TABLE [PRESENTADORES] (
    [TIPO] TEXT(20) NOT NULL PRIMARY KEY,
    [NIF] TEXT(9),
    [NIF_REPR] TEXT(9),
    [TIPO_CON] TEXT(1),
    [NOM_CONTACTO] TEXT(40),
    [TEL_CONTACTO] TEXT(9)
);

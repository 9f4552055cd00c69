-- The declarant role of a person; removing the person removes the declarant and, through
-- DECLARACIONES, its declarations with their operations and rectifications.
CREATE TABLE [DECLARANTES] (
    [NIF] TEXT(9) NOT NULL PRIMARY KEY,
    [NIF_REPR] TEXT(9),
    [NIF_REPR_L] TEXT(9),
    [TIPO_CON] TEXT(1),
    [NOM_CONTACTO] TEXT(40),
    [TEL_CONTACTO] TEXT(9),
    CONSTRAINT [FK_DECLARANTES_PERSONAS] FOREIGN KEY ([NIF]) REFERENCES [PERSONAS] ([NIF]) ON DELETE CASCADE
);

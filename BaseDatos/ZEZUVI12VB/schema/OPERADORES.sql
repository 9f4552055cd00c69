-- The counterparties a declarant keeps, by member state and VAT number. No relation: a counterparty
-- may be taken over without its operations.
CREATE TABLE [OPERADORES] (
    [NIF_DECL] TEXT(9) NOT NULL,
    [COD_PAIS] TEXT(2) NOT NULL,
    [NIF] TEXT(15) NOT NULL,
    [NOMBRE] TEXT(40),
    CONSTRAINT [PK_OPERADORES] PRIMARY KEY ([NIF_DECL], [COD_PAIS], [NIF])
);

-- The presentations made; the subsystem that uses the table gives its other columns.
CREATE TABLE [PRESENTACIONES] (
    [CODIGO] TEXT(50) NOT NULL PRIMARY KEY
);

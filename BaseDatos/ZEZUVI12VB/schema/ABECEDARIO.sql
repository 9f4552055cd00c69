-- The letters of the name filter; the subsystem that uses the table gives its other columns.
CREATE TABLE [ABECEDARIO] (
    [CODIGO] TEXT(1) NOT NULL PRIMARY KEY
);

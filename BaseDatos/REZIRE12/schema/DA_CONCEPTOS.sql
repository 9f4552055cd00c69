-- The tax concepts of the attached documents, each bound to a model. INDEX numbers them 1, 2, 3 ...
-- without gaps: the concept at position i of a header's concept list is the one numbered i + 1.
CREATE TABLE [DA_CONCEPTOS] (
    [INDEX] LONG NOT NULL PRIMARY KEY,
    [CONC_CAS] TEXT(100),
    [CONC_EUS] TEXT(100),
    [MODELO] TEXT(3)
);

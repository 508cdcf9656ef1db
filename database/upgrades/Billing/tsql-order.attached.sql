-- Every index of every attached file on a column compared as TSQL, built again in the comparison's
-- order ("Ñ" after "N"; upgrade 043). A file's index left in the former order would not find a name
-- holding "Ñ" and fails the engine's integrity check.
REINDEX TSQL

-- This version is another change's upgrade, which comes with it.
SELECT 1;

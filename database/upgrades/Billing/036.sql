-- Another branch's upgrade takes this number; nothing here.
SELECT 1;

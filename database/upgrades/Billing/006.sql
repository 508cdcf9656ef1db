-- Placeholder for version 6, which another branch brings; replaced by it at the merge.
SELECT 1;

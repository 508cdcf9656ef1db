-- Removes a co-maker from the build file; notes keep the code and names they stored.
-- @Code VARCHAR(15)
DELETE FROM tbParsCoMaker WHERE CoMakerCode = @Code AND @Code <> '' AND upper(@Code) <> 'NEW';
